// The hero's registration, first offers, transfers and national call-up.
#include "src/game/modes/career/BecomeLegend.h"

// TODO(offers): placeholders until the offers land.
void CBecomeLegend::ChooseLeague(int n) { m_hero.m_nChosenLeague = (uint8_t)n; }
void CBecomeLegend::GenFirstOffer(int& a, int& b, int& c) { a = 5; b = 8; c = 11; }
void CBecomeLegend::RegistPlayerName(const char*) {}
void CBecomeLegend::RegistPlayerNation(unsigned char) {}
void CBecomeLegend::RegistPlayerOtherInfo(unsigned char, unsigned char, unsigned char, unsigned char, unsigned short,
                                          unsigned char, unsigned char, unsigned char, unsigned char) {}
void CBecomeLegend::BaLPlayerGenRandAbility() {}
void CBecomeLegend::CreateTemplateHero(int, int) {}
int CBecomeLegend::TransCheckPlayer() const { return 4; }
int CBecomeLegend::TransCheckTeam(int) const { return 4; }
void CBecomeLegend::DoTransfer(int) {}
bool CBecomeLegend::JoinNationalTeamTest() { return false; }
bool CBecomeLegend::GetNewSPTest() { return false; }
