// Language tables: "text\iPhone_euro_{en,fr,de,it,sp,ar}.lang" in res.pak.
//
// Every table holds kTextCount texts. The texts the game names by identifier
// are listed in kTexts below (English, then French, German, Italian, Spanish
// and Arabic; a null entry takes the English text); every other identifier
// gets a short placeholder; the team names and abbreviations come from the
// database step. To add texts, add rows to kTexts.
//
// Source strings are UTF-8. The five 8-bit tables are converted to the bitmap
// fonts' single-byte code (Latin-1 for accented letters); the Arabic table is
// converted to glyph codes of the sample Arabic texture font (Arabic written in
// base letters, in logical order; Latin text keeps its ASCII glyphs).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/gendata/TeamNames.h"
#include "tools/lib/LangWriter.h"

namespace {

// Each language is built as a full array of this many strings, so an identifier from 0 to 2742 is
// simply an index. GenTexts fills the arrays in layers, a later layer overwriting an earlier one,
// then converts each array to font codes, packs it and adds it to ctx.res. The credit, team,
// nationality and tip ranges below and each id in kTexts must stay under this value. The highest
// id that gets a text of its own is the tip 2741, so 2742 keeps its placeholder.
const int kTextCount = 2743;

// The credit lines of the about screen.
const int kFirstCreditId = 260, kLastCreditId = 495;

// Text whose characters 2, 4, 6 and 7 the game overwrites with its version.
const int kVersionTextId = 261;

// Team names (496 + team id) and abbreviations (905 + team id) of the
// database's 406 teams; every language shows the same invented names.
const int kTeamNameTextId = 496;
// With 406 teams the names take 496 to 901 and the abbreviations 905 to 1310, which leaves 902 to
// 904 free between them. The two bases are 409 apart, so a team with id 409 would have its name
// written to 905, over the abbreviation of team 0. Its own abbreviation would land on 1314, which
// a row of kTexts then replaces. Both limits have to be worked out again before the team count or
// either base changes.
const int kTeamAbbrTextId = 905;

// Nationality of a player: 2504 + his nation, one of the 74 national teams.
const int kNationalityTextId = 2504, kNationalTeamCount = 74;

// One text in six languages. It is a plain aggregate, so rows are filled by position: a column
// left out at the end becomes null and takes the English text, while a column left out in the
// middle moves the later languages one place along and still compiles. The pointers refer to
// string literals, which live as long as the program, so a row owns nothing and needs no copying
// until GenTexts puts its texts into std::string objects.
struct TextRow {
    // Index into each language's array, so it must lie in 0 to kTextCount - 1 and may occur once
    // in kTexts. GenTexts checks both and stops the step otherwise. It may fall inside one of the
    // ranges filled beforehand: 665 replaces the name of team 169 (665 - 496), and 264 replaces a
    // blank credit line.
    int id;
    // The one column that must not be null, because RowText falls back to it for the other five.
    // It therefore has to be printable in both kinds of font: it passes the 8-bit glyph check for
    // the English table, and it is converted to Arabic glyph codes wherever the last column is
    // null.
    const char* en;
    // Null takes the English text, as in row 1481, where the French table also shows CLASSIC. The
    // blank that French puts before "!", "?" and ":" has to be an ordinary one. A no-break space
    // is byte 0xA0 in Latin-1, and HasSpriteGlyph does not accept that byte, so such a text would
    // stop the step.
    const char* fr;
    // Null takes the English text. The small sharp s is byte 0xDF in Latin-1 and is accepted by
    // HasSpriteGlyph, so sentences may use it, as row 179 does. The rows in capitals write SS
    // instead, as in GRÖSSE. Umlauts are accepted in both cases: Ä, Ö and Ü are 0xC4, 0xD6 and
    // 0xDC, and the small letters are 0xE4, 0xF6 and 0xFC.
    const char* de;
    // Null takes the English text. Elisions such as CALCIO D'INIZIO use the straight ASCII
    // apostrophe, which is in the list of accepted characters. The curly apostrophe has no Latin-1
    // code, so keep the straight one when pasting texts from a word processor. Accented capitals
    // such as Ì (0xCC) and È (0xC8) are accepted.
    const char* it;
    // Null takes the English text. The opening marks ¡ (0xA1) and ¿ (0xBF) have glyphs, but they
    // lie in the range of UTF-8 continuation bytes. They are fine at the start of a text or after
    // a blank, yet directly behind an accented letter they form a pair that ReadsAsUtf8 rejects:
    // "Á¿" would be 0xC1 0xBF.
    const char* sp;
    // Written as ordinary letters in reading order; ArabicToGlyphCodes turns them into glyph
    // codes, so no shaped forms are typed here. Null takes the English text, which goes through
    // the same converter. Rows 245 to 248 have a limit of their own: after conversion each may
    // have at most 19 codes, or GenTexts fails.
    const char* ar;
};

// These rows are applied last, so they win over placeholders, blank credits, team names and tips.
// Their order does not matter, since each row carries its id. The same wording can stand under
// several ids: OAKRIDGE PARK is both 32 and 1781, and each is stored separately, so a renaming has
// to change both. Blanks count, as in " cm" of 249, because GenTexts trims nothing. Take care with
// commas: two adjacent literals without one are joined by the compiler, and the columns after them
// shift.
const TextRow kTexts[] = {
    // ---- Team, stadium and kit selection (screens 4, 108, 2).
    {1677, "SELECT TEAMS", "CHOIX DES ÉQUIPES", "TEAMWAHL", "SCEGLI LE SQUADRE", "ELEGIR EQUIPOS", nullptr},
    // Ability chart corner labels (by axis: up-right, right, up, down, down-right, up-left, left, down-left).
    {1327, "SHO", "TIR", "SCH", "TIR", "TIR", nullptr},
    {1328, "PAS", "PAS", "PAS", "PAS", "PAS", nullptr},
    {1329, "ATT", "ATT", "ANG", "ATT", "ATA", nullptr},
    {1330, "DEF", "DÉF", "ABW", "DIF", "DEF", nullptr},
    {1331, "TEC", "TEC", "TEC", "TEC", "TEC", nullptr},
    {1332, "SPD", "VIT", "TEM", "VEL", "VEL", nullptr},
    {1333, "STA", "END", "AUS", "RES", "RES", nullptr},
    {1334, "PHY", "PHY", "KRA", "FIS", "FIS", nullptr},
    {1780, "SELECT STADIUM", "CHOIX DU STADE", "STADIONWAHL", "SCEGLI LO STADIO", "ELEGIR ESTADIO", nullptr},
    {1781, "OAKRIDGE PARK", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1782, "RIVERSIDE ARENA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1783, "ESTADIO DEL SOL", nullptr, nullptr, nullptr, nullptr, nullptr},
    // 1784 and 1785 are listed with the fixed club and city names below.
    {1786, "STADIO AURORA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1787, "NORDWALL ARENA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1788, "STADE DES PINS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1789, "CRYSTAL DOME", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1790, "HARBOUR GROUND", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1791, "VALE STADIUM", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1792, "KINGSGATE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1793, "MILLFIELD", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1794, "RANDOM STADIUM", "STADE AU HASARD", "ZUFALLSSTADION", "STADIO A CASO", "ESTADIO AL AZAR", nullptr},
    // The second part of a stadium's name line: its capacity.
    {1795, "42,000 SEATS", "42 000 PLACES", "42.000 PLÄTZE", "42.000 POSTI", "42.000 ASIENTOS", nullptr},
    {1796, "35,500 SEATS", "35 500 PLACES", "35.500 PLÄTZE", "35.500 POSTI", "35.500 ASIENTOS", nullptr},
    {1797, "68,000 SEATS", "68 000 PLACES", "68.000 PLÄTZE", "68.000 POSTI", "68.000 ASIENTOS", nullptr},
    {1798, "98,000 SEATS", "98 000 PLACES", "98.000 PLÄTZE", "98.000 POSTI", "98.000 ASIENTOS", nullptr},
    {1799, "55,000 SEATS", "55 000 PLACES", "55.000 PLÄTZE", "55.000 POSTI", "55.000 ASIENTOS", nullptr},
    {1800, "72,000 SEATS", "72 000 PLACES", "72.000 PLÄTZE", "72.000 POSTI", "72.000 ASIENTOS", nullptr},
    {1801, "61,000 SEATS", "61 000 PLACES", "61.000 PLÄTZE", "61.000 POSTI", "61.000 ASIENTOS", nullptr},
    {1802, "44,000 SEATS", "44 000 PLACES", "44.000 PLÄTZE", "44.000 POSTI", "44.000 ASIENTOS", nullptr},
    {1803, "50,000 SEATS", "50 000 PLACES", "50.000 PLÄTZE", "50.000 POSTI", "50.000 ASIENTOS", nullptr},
    {1804, "38,000 SEATS", "38 000 PLACES", "38.000 PLÄTZE", "38.000 POSTI", "38.000 ASIENTOS", nullptr},
    {1805, "30,000 SEATS", "30 000 PLACES", "30.000 PLÄTZE", "30.000 POSTI", "30.000 ASIENTOS", nullptr},
    {1806, "76,000 SEATS", "76 000 PLACES", "76.000 PLÄTZE", "76.000 POSTI", "76.000 ASIENTOS", nullptr},
    {1807, "26,000 SEATS", "26 000 PLACES", "26.000 PLÄTZE", "26.000 POSTI", "26.000 ASIENTOS", nullptr},
    {1808, " ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2298, "80,000 SEATS", "80 000 PLACES", "80.000 PLÄTZE", "80.000 POSTI", "80.000 ASIENTOS", nullptr},
    {2299, "65,000 SEATS", "65 000 PLACES", "65.000 PLÄTZE", "65.000 POSTI", "65.000 ASIENTOS", nullptr},
    {2300, "33,000 SEATS", "33 000 PLACES", "33.000 PLÄTZE", "33.000 POSTI", "33.000 ASIENTOS", nullptr},
    {1860, "SELECT KITS", "CHOIX DES TENUES", "TRIKOTWAHL", "SCEGLI LE DIVISE", "ELEGIR EQUIPACIONES", nullptr},
    {2336, "TAP A SHIRT OR THE ARROWS TO CHANGE KITS", "TOUCHEZ UN MAILLOT OU LES FLÈCHES",
     "TRIKOT ODER PFEILE ANTIPPEN", "TOCCA UNA MAGLIA O LE FRECCE", "TOCA UNA CAMISETA O LAS FLECHAS", nullptr},
    {151, "FIRST KIT", "TENUE DOMICILE", "HEIMTRIKOT", "PRIMA DIVISA", "PRIMERA EQUIPACIÓN", nullptr},
    {152, "SECOND KIT", "TENUE EXTÉRIEUR", "AUSWÄRTSTRIKOT", "SECONDA DIVISA", "SEGUNDA EQUIPACIÓN", nullptr},
    // ---- End of the selection screens' texts.
    // Player positions: 3 goalkeeper, 4-6 base groups, 7-21 detailed positions.
    {3, "GK", "GB", "TW", "POR", "POR", "حارس"},
    {4, "DF", "DÉF", "ABW", "DIF", "DEF", "دفاع"},
    {5, "MF", "MIL", "MF", "CEN", "MED", "وسط"},
    {6, "FW", "ATT", "ST", "ATT", "DEL", "هجوم"},
    {7, "RB", "DD", "RV", "TD", "LD", "ظهير أيمن"},
    {8, "LB", "DG", "LV", "TS", "LI", "ظهير أيسر"},
    {9, "CB", "DC", "IV", "DC", "DFC", "قلب دفاع"},
    {10, "RWB", "PLD", "RAV", "ED", "CAD", "ظهير جناح أيمن"},
    {11, "LWB", "PLG", "LAV", "ES", "CAI", "ظهير جناح أيسر"},
    {12, "DM", "MDC", "DM", "MED", "MCD", "وسط مدافع"},
    {13, "RM", "MD", "RM", "CD", "MD", "وسط أيمن"},
    {14, "LM", "MG", "LM", "CS", "MI", "وسط أيسر"},
    {15, "CM", "MC", "ZM", "CC", "MC", "وسط"},
    {16, "RW", "AD", "RA", "AD", "ED", "جناح أيمن"},
    {17, "LW", "AG", "LA", "AS", "EI", "جناح أيسر"},
    {18, "AM", "MOC", "OM", "TRQ", "MP", "صانع ألعاب"},
    {19, "CF", "AC", "MS", "CT", "DC", "رأس حربة"},
    {20, "SW", "LIB", "LIB", "LIB", "LIB", "ليبرو"},
    {21, "ST", "BU", "ST", "PC", "SD", "مهاجم"},

    // Stadium names (stadiums 0-12; 13-15 are 2274-2276).
    {32, "OAKRIDGE PARK", nullptr, nullptr, nullptr, nullptr, nullptr},
    {33, "RIVERSIDE ARENA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {34, "ESTADIO DEL SOL", nullptr, nullptr, nullptr, nullptr, nullptr},
    {35, "JORDI", nullptr, nullptr, nullptr, nullptr, "جوردي"},
    {36, "CATALONIA", "CATALOGNE", "KATALONIEN", "CATALOGNA", "CATALUÑA", "كتالونيا"},
    {37, "STADIO AURORA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {38, "NORDWALL ARENA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {39, "STADE DES PINS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {40, "CRYSTAL DOME", nullptr, nullptr, nullptr, nullptr, nullptr},
    {41, "HARBOUR GROUND", nullptr, nullptr, nullptr, nullptr, nullptr},
    {42, "VALE STADIUM", nullptr, nullptr, nullptr, nullptr, nullptr},
    {43, "KINGSGATE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {44, "MILLFIELD", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2274, "TOLVANE ARENA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2275, "CAPITAL STADIUM", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2276, "PORT SAINT-AUBIN", nullptr, nullptr, nullptr, nullptr, nullptr},

    // Cities of the stadiums (the intro's place line: city, then country).
    {2301, "OAKRIDGE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2302, "PORT ELLIS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2303, "SOLANO", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2304, "VILAMAR", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2305, "SANT ORIOL", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2306, "AURELIA", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2307, "NORDHAVEN", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2308, "LES PINS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2309, "CRYSTAL BAY", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2310, "TOLVANE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2311, "KINGSGATE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2312, "MILLFORD", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2313, "NEW CAPITAL", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2314, "SAINT-AUBIN", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2316, "HARBOURTON", nullptr, nullptr, nullptr, nullptr, nullptr},

    // Weather of the match-intro board, wind and temperature units.
    {46, "CLEAR", "DÉGAGÉ", "KLAR", "SERENO", "DESPEJADO", "صحو"},
    {128, "RAIN", "PLUIE", "REGEN", "PIOGGIA", "LLUVIA", "مطر"},
    {129, "SNOW", "NEIGE", "SCHNEE", "NEVE", "NIEVE", "ثلج"},
    {2421, "KM/H", nullptr, nullptr, nullptr, nullptr, "كم/س"},
    {2422, "°C", nullptr, nullptr, nullptr, nullptr, nullptr},

    // Buttons of the menu command bar.
    {98, "EXIT", "QUITTER", "BEENDEN", "ESCI", "SALIR", "خروج"},
    {194, "CONTINUE", "CONTINUER", "WEITER", "CONTINUA", "CONTINUAR", "متابعة"},
    {206, "YES", "OUI", "JA", "SÌ", "SÍ", "نعم"},
    {207, "NO", "NON", "NEIN", "NO", "NO", "لا"},
    {238, "NEXT", "SUIVANT", "WEITER", "AVANTI", "SIGUIENTE", "التالي"},
    {1371, "OK", nullptr, nullptr, nullptr, "ACEPTAR", "موافق"},
    {1372, "BACK", "RETOUR", "ZURÜCK", "INDIETRO", "ATRÁS", "رجوع"},
    {1504, "PLAY", "JOUER", "SPIELEN", "GIOCA", "JUGAR", "العب"},
    {1527, "START", "JOUER", "START", "INIZIA", "EMPEZAR", nullptr},
    {1592, "SELECT", "CHOISIR", "AUSWÄHLEN", "SCEGLI", "ELEGIR", "اختيار"},
    {2370, "DONE", "TERMINÉ", "FERTIG", "FATTO", "HECHO", "تم"},

    // Waiting box, boot screen, splash prompt, version line.
    {1510, "PLEASE WAIT...", "VEUILLEZ PATIENTER...", "BITTE WARTEN...", "ATTENDERE PREGO...",
     "ESPERA, POR FAVOR...", "يرجى الانتظار..."},
    {1813, "LOADING...", "CHARGEMENT...", "WIRD GELADEN...", "CARICAMENTO...", "CARGANDO...", "جار التحميل..."},
    {2420, "TOUCH THE SCREEN TO CONTINUE", "TOUCHEZ L'ÉCRAN POUR CONTINUER", "BILDSCHIRM BERÜHREN",
     "TOCCA LO SCHERMO PER CONTINUARE", "TOCA LA PANTALLA PARA CONTINUAR", "المس الشاشة للمتابعة"},
    {kVersionTextId, "V 0.0.0 TOLVANE 2011", nullptr, nullptr, nullptr, nullptr, "V 1.1.0 TOLVANE 2011"},

    // Language names (240-244), and the four glyph-font languages (245-248),
    // which the language screen takes from the Arabic table (at most 19 codes).
    {240, "ENGLISH", nullptr, nullptr, nullptr, nullptr, "الإنجليزية"},
    {241, "FRANÇAIS", nullptr, nullptr, nullptr, nullptr, "الفرنسية"},
    {242, "DEUTSCH", nullptr, nullptr, nullptr, nullptr, "الألمانية"},
    {243, "ITALIANO", nullptr, nullptr, nullptr, nullptr, "الإيطالية"},
    {244, "ESPAÑOL", nullptr, nullptr, nullptr, nullptr, "الإسبانية"},
    {245, "ARABIC", "ARABE", "ARABISCH", "ARABO", "ÁRABE", "العربية"},
    {246, "CHINESE", "CHINOIS", "CHINESISCH", "CINESE", "CHINO", "الصينية"},
    {247, "JAPANESE", "JAPONAIS", "JAPANISCH", "GIAPPONESE", "JAPONÉS", "اليابانية"},
    {248, "KOREAN", "CORÉEN", "KOREANISCH", "COREANO", "COREANO", "الكورية"},

    // Club and city names the game replaces with fixed texts outside Arabic.
    {665, "Barcelona", nullptr, nullptr, nullptr, nullptr, "برشلونة"},
    {666, "Madrid", nullptr, nullptr, nullptr, nullptr, "مدريد"},
    {1784, "JORDI", nullptr, nullptr, nullptr, nullptr, "جوردي"},
    {1785, "CATALONIA", "CATALOGNE", "KATALONIEN", "CATALOGNA", "CATALUÑA", "كتالونيا"},

    // Training lessons: panel titles (161 + lesson state; 1814 for state 2),
    // header, page texts, hints and the opening question.
    {161, "PRACTICE", "ENTRAÎNEMENT", "ÜBUNG", "ESERCIZIO", "PRÁCTICA", "تمرين"},
    {162, "PLAY", "JOUER", "SPIELEN", "GIOCA", "JUGAR", "العب"},
    {163, "WELCOME", "BIENVENUE", "WILLKOMMEN", "BENVENUTO", "BIENVENIDO", "مرحبا"},
    {164, "KICK-OFF", "COUP D'ENVOI", "ANSTOSS", "CALCIO D'INIZIO", "SAQUE INICIAL", "ضربة البداية"},
    {165, "DRIBBLING", "DRIBBLE", "DRIBBELN", "DRIBBLING", "REGATE", "المراوغة"},
    {166, "SHORT PASS", "PASSE COURTE", "KURZPASS", "PASSAGGIO CORTO", "PASE CORTO", "تمريرة قصيرة"},
    {167, "THROUGH BALL", "PASSE EN PROFONDEUR", "STEILPASS", "PASSAGGIO FILTRANTE", "PASE AL HUECO",
     "تمريرة بينية"},
    {168, "LONG PASS", "PASSE LONGUE", "LANGER PASS", "LANCIO LUNGO", "PASE LARGO", "تمريرة طويلة"},
    {169, "CROSSING", "CENTRE", "FLANKE", "CROSS", "CENTRO", "العرضية"},
    {170, "SHOOTING", "TIR", "SCHIESSEN", "TIRO", "DISPARO", "التسديد"},
    {171, "SUMMARY", "RÉSUMÉ", "ZUSAMMENFASSUNG", "RIEPILOGO", "RESUMEN", "ملخص"},
    {172, "ADVANCED KICK-OFF", "COUP D'ENVOI AVANCÉ", "ANSTOSS FÜR PROFIS", "CALCIO D'INIZIO AVANZATO",
     "SAQUE INICIAL AVANZADO", "ضربة البداية المتقدمة"},
    {173, "ONE-TWO", "UNE-DEUX", "DOPPELPASS", "UNO-DUE", "PARED", "تمريرة متبادلة"},
    {174, "BALL CONTROL", "CONTRÔLE", "BALLANNAHME", "STOP DI PALLA", "CONTROL", "السيطرة على الكرة"},
    {175, "SKILL MOVE 1", "GESTE TECHNIQUE 1", "TRICK 1", "NUMERO 1", "FILIGRANA 1", "مهارة 1"},
    {176, "SKILL MOVE 2", "GESTE TECHNIQUE 2", "TRICK 2", "NUMERO 2", "FILIGRANA 2", "مهارة 2"},
    {177, "SKILL MOVE 3", "GESTE TECHNIQUE 3", "TRICK 3", "NUMERO 3", "FILIGRANA 3", "مهارة 3"},
    {178, "LOB SHOT", "LOB", "HEBER", "PALLONETTO", "VASELINA", "تسديدة ساقطة"},
    {179, "Take the kick-off: touch the PASS button to play the ball to a team-mate.",
     "Donnez le coup d'envoi : touchez le bouton PASSE pour jouer le ballon vers un coéquipier.",
     "Führe den Anstoß aus: Berühre die PASS-Taste, um den Ball zu einem Mitspieler zu spielen.",
     "Batti il calcio d'inizio: tocca il tasto PASSAGGIO per giocare la palla a un compagno.",
     "Haz el saque inicial: toca el botón PASE para jugar el balón a un compañero.",
     "نفذ ضربة البداية: المس زر التمرير لتمرير الكرة إلى زميل."},
    {180, "Move the stick to dribble. Touch the ball three times to complete the lesson.",
     "Bougez le stick pour dribbler. Touchez le ballon trois fois pour terminer la leçon.",
     "Bewege den Stick, um zu dribbeln. Berühre den Ball dreimal, um die Lektion abzuschließen.",
     "Muovi lo stick per dribblare. Tocca la palla tre volte per completare la lezione.",
     "Mueve el stick para regatear. Toca el balón tres veces para completar la lección.",
     "حرك العصا للمراوغة. المس الكرة ثلاث مرات لإكمال الدرس."},
    {181, "Touch the PASS button briefly to play a short pass to the nearest team-mate.",
     "Touchez brièvement le bouton PASSE pour faire une passe courte au coéquipier le plus proche.",
     "Tippe kurz auf die PASS-Taste, um einen Kurzpass zum nächsten Mitspieler zu spielen.",
     "Tocca brevemente il tasto PASSAGGIO per servire il compagno più vicino.",
     "Toca brevemente el botón PASE para dar un pase corto al compañero más cercano.",
     "المس زر التمرير لفترة قصيرة لتمرير الكرة إلى أقرب زميل."},
    {182, "Hold the PASS button longer to play a through ball into space.",
     "Maintenez le bouton PASSE plus longtemps pour une passe en profondeur.",
     "Halte die PASS-Taste länger gedrückt, um einen Steilpass in den freien Raum zu spielen.",
     "Tieni premuto il tasto PASSAGGIO più a lungo per un passaggio filtrante.",
     "Mantén pulsado el botón PASE para dar un pase al hueco.",
     "اضغط على زر التمرير مدة أطول لتمريرة بينية."},
    {183, "Touch the LONG PASS button to send the ball far up the pitch.",
     "Touchez le bouton PASSE LONGUE pour envoyer le ballon loin devant.",
     "Berühre die Taste LANGER PASS, um den Ball weit nach vorn zu schlagen.",
     "Tocca il tasto LANCIO LUNGO per mandare la palla lontano.",
     "Toca el botón PASE LARGO para enviar el balón lejos.",
     "المس زر التمريرة الطويلة لإرسال الكرة بعيدا."},
    {184, "Touch LONG PASS near the touchline to cross the ball into the box.",
     "Touchez PASSE LONGUE près de la ligne de touche pour centrer dans la surface.",
     "Berühre LANGER PASS an der Seitenlinie, um in den Strafraum zu flanken.",
     "Tocca LANCIO LUNGO vicino alla linea laterale per crossare in area.",
     "Toca PASE LARGO cerca de la banda para centrar al área.",
     "المس زر التمريرة الطويلة قرب خط التماس لإرسال عرضية."},
    {185, "Hold the SHOOT button to build up power, then release it to shoot at goal.",
     "Maintenez le bouton TIR pour doser la puissance, puis relâchez-le pour tirer.",
     "Halte die SCHUSS-Taste für mehr Kraft und lass sie los, um aufs Tor zu schießen.",
     "Tieni premuto il tasto TIRO per caricare, poi rilascialo per tirare in porta.",
     "Mantén pulsado el botón TIRO para cargar y suéltalo para disparar a puerta.",
     "اضغط على زر التسديد لزيادة القوة ثم اتركه للتسديد نحو المرمى."},
    {186, "Lesson complete. You have learnt the basic moves.",
     "Leçon terminée. Vous connaissez les gestes de base.",
     "Lektion beendet. Du kennst jetzt die Grundlagen.",
     "Lezione completata. Conosci le mosse di base.",
     "Lección completada. Ya conoces los movimientos básicos.",
     "اكتمل الدرس. لقد تعلمت الحركات الأساسية."},
    {187, "Take the kick-off to start the advanced lessons.",
     "Donnez le coup d'envoi pour commencer les leçons avancées.",
     "Führe den Anstoß aus, um die Profi-Lektionen zu beginnen.",
     "Batti il calcio d'inizio per iniziare le lezioni avanzate.",
     "Haz el saque inicial para empezar las lecciones avanzadas.",
     "نفذ ضربة البداية لبدء الدروس المتقدمة."},
    {188, "Pass to a team-mate and run on: he plays the ball straight back to you.",
     "Passez à un coéquipier et continuez votre course : il vous remet le ballon.",
     "Passe zu einem Mitspieler und lauf weiter: Er spielt den Ball sofort zurück.",
     "Passa a un compagno e scatta: ti restituirà subito la palla.",
     "Pasa a un compañero y sigue corriendo: te devolverá el balón.",
     "مرر إلى زميل واستمر في الجري: سيعيد الكرة إليك."},
    {189, "Press the opponent to win the ball back.", "Pressez l'adversaire pour récupérer le ballon.",
     "Greife den Gegner an, um den Ball zurückzuerobern.", "Pressa l'avversario per recuperare la palla.",
     "Presiona al rival para recuperar el balón.", "اضغط على المنافس لاستعادة الكرة."},
    {190, "Swipe across the screen while running to perform a skill move.",
     "Glissez le doigt sur l'écran en courant pour réaliser un geste technique.",
     "Wische beim Laufen über den Bildschirm, um einen Trick auszuführen.",
     "Scorri sullo schermo mentre corri per eseguire un numero.",
     "Desliza el dedo por la pantalla mientras corres para hacer una filigrana.",
     "اسحب إصبعك على الشاشة أثناء الجري لأداء مهارة."},
    {191, "Double-tap the SPRINT button to knock the ball past your marker.",
     "Touchez deux fois le bouton SPRINT pour passer votre adversaire.",
     "Tippe zweimal auf die SPRINT-Taste, um den Ball am Gegner vorbeizulegen.",
     "Tocca due volte il tasto SCATTO per superare il marcatore.",
     "Toca dos veces el botón SPRINT para superar a tu marcador.",
     "المس زر الركض مرتين لتجاوز المدافع."},
    {192, "Draw a circle with the stick to spin away from a defender.",
     "Décrivez un cercle avec le stick pour effectuer une roulette.",
     "Beschreibe mit dem Stick einen Kreis, um dich vom Verteidiger wegzudrehen.",
     "Disegna un cerchio con lo stick per girare attorno al difensore.",
     "Dibuja un círculo con el stick para girar y dejar atrás al defensa.",
     "ارسم دائرة بالعصا للالتفاف حول المدافع."},
    {193, "Touch SHOOT twice quickly to chip the ball over the goalkeeper.",
     "Touchez TIR deux fois rapidement pour lober le gardien.",
     "Tippe zweimal schnell auf SCHUSS, um den Torwart zu überheben.",
     "Tocca TIRO due volte rapidamente per scavalcare il portiere.",
     "Toca TIRO dos veces rápidamente para picar el balón por encima del portero.",
     "المس زر التسديد مرتين بسرعة لإسقاط الكرة فوق الحارس."},
    {195, "Well done! Touch the arrow to go on to the next lesson.",
     "Bravo ! Touchez la flèche pour passer à la leçon suivante.",
     "Gut gemacht! Berühre den Pfeil für die nächste Lektion.",
     "Ben fatto! Tocca la freccia per passare alla lezione successiva.",
     "¡Bien hecho! Toca la flecha para pasar a la siguiente lección.",
     "أحسنت! المس السهم للانتقال إلى الدرس التالي."},
    {196, "Training complete! Touch the arrow to return to the menu.",
     "Entraînement terminé ! Touchez la flèche pour revenir au menu.",
     "Training beendet! Berühre den Pfeil, um zum Menü zurückzukehren.",
     "Allenamento completato! Tocca la freccia per tornare al menu.",
     "¡Entrenamiento completado! Toca la flecha para volver al menú.",
     "اكتمل التدريب! المس السهم للعودة إلى القائمة."},
    {197, "Complete every lesson of this course to finish the training.",
     "Terminez toutes les leçons de ce cours pour finir l'entraînement.",
     "Schließe alle Lektionen dieses Kurses ab, um das Training zu beenden.",
     "Completa tutte le lezioni del corso per terminare l'allenamento.",
     "Completa todas las lecciones del curso para terminar el entrenamiento.",
     "أكمل جميع دروس هذه الدورة لإنهاء التدريب."},
    {199, "Advanced training complete! Touch the arrow to return to the menu.",
     "Entraînement avancé terminé ! Touchez la flèche pour revenir au menu.",
     "Profi-Training beendet! Berühre den Pfeil, um zum Menü zurückzukehren.",
     "Allenamento avanzato completato! Tocca la freccia per tornare al menu.",
     "¡Entrenamiento avanzado completado! Toca la flecha para volver al menú.",
     "اكتمل التدريب المتقدم! المس السهم للعودة إلى القائمة."},
    {237, "Follow the instructions on the screen.", "Suivez les instructions à l'écran.",
     "Folge den Anweisungen auf dem Bildschirm.", "Segui le istruzioni sullo schermo.",
     "Sigue las instrucciones de la pantalla.", "اتبع التعليمات على الشاشة."},
    {1452, "KICK OFF TO START", "ENGAGEZ POUR COMMENCER", "ANSTOSS ZUM STARTEN", "BATTI PER INIZIARE",
     "SACA PARA EMPEZAR", "ابدأ بضربة البداية"},
    {1814, "WELCOME TO TRAINING", "BIENVENUE À L'ENTRAÎNEMENT", "WILLKOMMEN BEIM TRAINING",
     "BENVENUTO ALL'ALLENAMENTO", "BIENVENIDO AL ENTRENAMIENTO", "مرحبا بك في التدريب"},
    {1857, "Slide your finger on the screen to dribble. Touch the ball three times to complete the lesson.",
     "Faites glisser le doigt sur l'écran pour dribbler. Touchez le ballon trois fois pour terminer la leçon.",
     "Ziehe den Finger über den Bildschirm, um zu dribbeln. Berühre den Ball dreimal, um die Lektion abzuschließen.",
     "Fai scorrere il dito sullo schermo per dribblare. Tocca la palla tre volte per completare la lezione.",
     "Desliza el dedo por la pantalla para regatear. Toca el balón tres veces para completar la lección.",
     "اسحب إصبعك على الشاشة للمراوغة. المس الكرة ثلاث مرات لإكمال الدرس."},
    {1920, "Would you like to learn the controls before your first match?",
     "Voulez-vous apprendre les commandes avant votre premier match ?",
     "Möchtest du vor deinem ersten Spiel die Steuerung lernen?",
     "Vuoi imparare i comandi prima della tua prima partita?",
     "¿Quieres aprender los controles antes de tu primer partido?",
     "هل تريد تعلم التحكم قبل مباراتك الأولى؟"},
    {2119, "TRAINING", "ENTRAÎNEMENT", "TRAINING", "ALLENAMENTO", "ENTRENAMIENTO", "التدريب"},

    // Match overlays.
    {146, "REPLAY", "RALENTI", "WIEDERHOLUNG", "REPLAY", "REPETICIÓN", "إعادة"},
    {1498, " - ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1499, "REPLAY", "RALENTI", "WIEDERHOLUNG", "REPLAY", "REPETICIÓN", "إعادة"},
    {1542, "HALF TIME", "MI-TEMPS", "HALBZEIT", "INTERVALLO", "DESCANSO", "نهاية الشوط"},
    {1543, "FULL TIME", "FIN DU MATCH", "ABPFIFF", "FINE PARTITA", "FINAL DEL PARTIDO", "نهاية المباراة"},
    {1709, "GOALS", "BUTS", "TORE", "GOL", "GOLES", "أهداف"},
    {1710, "ASSISTS", "PASSES DÉC.", "VORLAGEN", "ASSIST", "ASISTENCIAS", "تمريرات حاسمة"},
    {1924, "TOUCH THE SCREEN TO SKIP THE REPLAY", "TOUCHEZ L'ÉCRAN POUR PASSER LE RALENTI",
     "BILDSCHIRM BERÜHREN ZUM ÜBERSPRINGEN", "TOCCA LO SCHERMO PER SALTARE IL REPLAY",
     "TOCA LA PANTALLA PARA SALTAR LA REPETICIÓN", "المس الشاشة لتخطي الإعادة"},
    {1936, "'", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1938, "OG", "CSC", "ET", "AUT", "PP", "عكسي"},
    {2320, "COACH", "ENTRAÎNEUR", "TRAINER", "ALLENATORE", "ENTRENADOR", "المدرب"},
    {2321, "STARTING XI", "TITULAIRES", "STARTELF", "TITOLARI", "TITULARES", "التشكيلة الأساسية"},
    {2322, "SUBSTITUTES", "REMPLAÇANTS", "ERSATZBANK", "RISERVE", "SUPLENTES", "البدلاء"},

    // Team areas and leagues of the flag pages (1343 + row).
    {1343, "EUROPE", "EUROPE", "EUROPA", "EUROPA", "EUROPA", "أوروبا"},
    {1344, "ASIA", "ASIE", "ASIEN", "ASIA", "ASIA", "آسيا"},
    {1345, "AMERICAS", "AMÉRIQUES", "AMERIKA", "AMERICHE", "AMÉRICA", "الأمريكتان"},
    {1346, "AFRICA", "AFRIQUE", "AFRIKA", "AFRICA", "ÁFRICA", "أفريقيا"},
    {1347, "LEGENDS", "LÉGENDES", "LEGENDEN", "LEGGENDE", "LEYENDAS", "الأساطير"},
    {1348, "ENGLAND", "ANGLETERRE", "ENGLAND", "INGHILTERRA", "INGLATERRA", "إنجلترا"},
    {1349, "ITALY", "ITALIE", "ITALIEN", "ITALIA", "ITALIA", "إيطاليا"},
    {1350, "SCOTLAND", "ÉCOSSE", "SCHOTTLAND", "SCOZIA", "ESCOCIA", "اسكتلندا"},
    {1351, "SPAIN", "ESPAGNE", "SPANIEN", "SPAGNA", "ESPAÑA", "إسبانيا"},
    {1352, "NETHERLANDS", "PAYS-BAS", "NIEDERLANDE", "PAESI BASSI", "PAÍSES BAJOS", "هولندا"},
    {1353, "GERMANY", "ALLEMAGNE", "DEUTSCHLAND", "GERMANIA", "ALEMANIA", "ألمانيا"},
    {1354, "BELGIUM", "BELGIQUE", "BELGIEN", "BELGIO", "BÉLGICA", "بلجيكا"},
    {1355, "FRANCE", "FRANCE", "FRANKREICH", "FRANCIA", "FRANCIA", "فرنسا"},
    {1356, "TURKEY", "TURQUIE", "TÜRKEI", "TURCHIA", "TURQUÍA", "تركيا"},
    {1357, "PORTUGAL", "PORTUGAL", "PORTUGAL", "PORTOGALLO", "PORTUGAL", "البرتغال"},
    {1358, "MEXICO", "MEXIQUE", "MEXIKO", "MESSICO", "MÉXICO", "المكسيك"},
    {1359, "ARGENTINA", "ARGENTINE", "ARGENTINIEN", "ARGENTINA", "ARGENTINA", "الأرجنتين"},
    {1360, "BRAZIL", "BRÉSIL", "BRASILIEN", "BRASILE", "BRASIL", "البرازيل"},
    {1361, "USA", "ÉTATS-UNIS", "USA", "STATI UNITI", "EE. UU.", "الولايات المتحدة"},
    {1362, "CHINA", "CHINE", "CHINA", "CINA", "CHINA", "الصين"},
    {1363, "KOREA", "CORÉE", "KOREA", "COREA", "COREA", "كوريا"},
    {1364, "JAPAN", "JAPON", "JAPAN", "GIAPPONE", "JAPÓN", "اليابان"},
    {1365, "REST OF THE WORLD", "RESTE DU MONDE", "REST DER WELT", "RESTO DEL MONDO", "RESTO DEL MUNDO",
     "بقية العالم"},

    // Team style (pass style 1850-1853, playing region 1854-1856).
    {1850, "SHORT PASSING", "JEU COURT", "KURZPASSSPIEL", "PASSAGGI CORTI", "PASE CORTO", "تمرير قصير"},
    {1851, "MIXED PASSING", "JEU VARIÉ", "GEMISCHTES SPIEL", "GIOCO MISTO", "JUEGO MIXTO", "تمرير متنوع"},
    {1852, "LONG BALL", "JEU LONG", "LANGE BÄLLE", "LANCI LUNGHI", "BALÓN LARGO", "كرات طويلة"},
    {1853, "DIRECT PLAY", "JEU DIRECT", "DIREKTES SPIEL", "GIOCO DIRETTO", "JUEGO DIRECTO", "لعب مباشر"},
    {1854, "WINGS", "AILES", "FLÜGEL", "FASCE", "BANDAS", "الأطراف"},
    {1855, "BALANCED", "ÉQUILIBRÉ", "AUSGEGLICHEN", "EQUILIBRATO", "EQUILIBRADO", "متوازن"},
    {1856, "CENTRE", "AXE", "ZENTRUM", "CENTRO", "CENTRO", "العمق"},

    // Competition stage of a club (-1 not taking part, then by stage).
    {2097, "NOT QUALIFIED", "NON QUALIFIÉ", "NICHT QUALIFIZIERT", "NON QUALIFICATO", "NO CLASIFICADO",
     "غير متأهل"},
    {2121, "GROUP STAGE", "PHASE DE GROUPES", "GRUPPENPHASE", "FASE A GIRONI", "FASE DE GRUPOS",
     "دور المجموعات"},
    {2122, "ROUND OF 16", "HUITIÈMES DE FINALE", "ACHTELFINALE", "OTTAVI DI FINALE", "OCTAVOS DE FINAL",
     "دور الستة عشر"},
    {2123, "QUARTER-FINALS", "QUARTS DE FINALE", "VIERTELFINALE", "QUARTI DI FINALE", "CUARTOS DE FINAL",
     "ربع النهائي"},
    {2124, "SEMI-FINALS", "DEMI-FINALES", "HALBFINALE", "SEMIFINALI", "SEMIFINALES", "نصف النهائي"},
    {2125, "FINAL", "FINALE", "FINALE", "FINALE", "FINAL", "النهائي"},

    // News ticker without items, replay menu item, community entry.
    {2246, "NEWS FEED SWITCHED OFF", "ACTUALITÉS DÉSACTIVÉES", "NACHRICHTEN AUSGESCHALTET",
     "NOTIZIE DISATTIVATE", "NOTICIAS DESACTIVADAS", "الأخبار متوقفة"},
    {2248, "LOADING NEWS...", "CHARGEMENT DES ACTUALITÉS...", "NACHRICHTEN WERDEN GELADEN...",
     "CARICAMENTO NOTIZIE...", "CARGANDO NOTICIAS...", "جار تحميل الأخبار..."},
    {2249, "NO NEWS AVAILABLE", "AUCUNE ACTUALITÉ", "KEINE NACHRICHTEN", "NESSUNA NOTIZIA", "NO HAY NOTICIAS",
     "لا توجد أخبار"},
    {2269, "WATCH REPLAY", "VOIR LE RALENTI", "WIEDERHOLUNG ANSEHEN", "GUARDA IL REPLAY", "VER REPETICIÓN",
     "مشاهدة الإعادة"},
    {2409, "ZORVU", nullptr, nullptr, nullptr, nullptr, nullptr},
    // ---- Front end: title, play and game-mode menus, popup, about.
    {260, "TOLVANE 2011", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2260, "PLAY", "JOUER", "SPIELEN", "GIOCA", "JUGAR", "العب"},
    {2261, "QUICK MATCH", "MATCH RAPIDE", "SCHNELLES SPIEL", "PARTITA VELOCE", "PARTIDO RÁPIDO", "مباراة سريعة"},
    {2262, "MULTIPLAYER", "MULTIJOUEUR", "MEHRSPIELER", "MULTIGIOCATORE", "MULTIJUGADOR", "متعدد اللاعبين"},
    {2264, "OPTIONS", "OPTIONS", "OPTIONEN", "OPZIONI", "OPCIONES", "الخيارات"},
    {2265, "MORE GAMES", "PLUS DE JEUX", "MEHR SPIELE", "ALTRI GIOCHI", "MÁS JUEGOS", "المزيد من الألعاب"},
    {1833, "ABOUT", "À PROPOS", "ÜBER", "INFORMAZIONI", "ACERCA DE", "حول"},
    {2410, "FACEBOOK", nullptr, nullptr, nullptr, nullptr, "فيسبوك"},
    {1970, "TIPS", "ASTUCES", "TIPPS", "CONSIGLI", "CONSEJOS", "نصائح"},
    {1830, "GAME MODES", "MODES DE JEU", "SPIELMODI", "MODALITÀ", "MODOS DE JUEGO", "أنماط اللعب"},
    {1642, "EDITOR", "ÉDITEUR", "EDITOR", "EDITOR", "EDITOR", "المحرر"},
    {1925, "VORURI VUZIVE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1838, "ONLINE LEAGUE", "LIGUE EN LIGNE", "ONLINE-LIGA", "LEGA ONLINE", "LIGA ONLINE", "الدوري عبر الإنترنت"},
    {2454, "HISTORY CHALLENGES", "DÉFIS HISTORIQUES", "HISTORISCHE DUELLE", "SFIDE STORICHE", "RETOS HISTÓRICOS",
     "تحديات تاريخية"},
    {2263, "TRAINING", "ENTRAÎNEMENT", "TRAINING", "ALLENAMENTO", "ENTRENAMIENTO", "التدريب"},
    {1697, "REPLAYS", "RALENTIS", "WIEDERHOLUNGEN", "REPLAY", "REPETICIONES", "الإعادات"},
    {1622, "ZI R AZEREZ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1828, "CUPS", "COUPES", "POKALE", "COPPE", "COPAS", "الكؤوس"},
    {1829, "LEAGUES", "CHAMPIONNATS", "LIGEN", "CAMPIONATI", "LIGAS", "الدوريات"},
    {2406, "PENALTY GAME", "TIRS AU BUT", "ELFMETERSCHIESSEN", "RIGORI", "PENALTIS", "ركلات الترجيح"},
    {1834, "TROPHIES", "TROPHÉES", "TROPHÄEN", "TROFEI", "TROFEOS", "الكؤوس والجوائز"},
    {1614, "CONFIRM", "CONFIRMER", "BESTÄTIGEN", "CONFERMA", "CONFIRMAR", "تأكيد"},
    {1367, "ARE YOU SURE?", "ÊTES-VOUS SÛR ?", "BIST DU SICHER?", "SEI SICURO?", "¿ESTÁS SEGURO?", "هل أنت متأكد؟"},
    {2337, "CANCEL", "ANNULER", "ABBRECHEN", "ANNULLA", "CANCELAR", "إلغاء"},
    {1696, "QUIT", "QUITTER", "VERLASSEN", "ESCI", "SALIR", "خروج"},
    {1983, "ONLINE", "EN LIGNE", "ONLINE", "ONLINE", "EN LÍNEA", "عبر الإنترنت"},
    {1591, "SAVE", "SAUVEGARDER", "SPEICHERN", "SALVA", "GUARDAR", "حفظ"},
    {2100, "Your team has no match on this match day. The other matches have been played.",
     "Votre équipe ne joue pas lors de cette journée. Les autres matchs ont été joués.",
     "Deine Mannschaft hat an diesem Spieltag kein Spiel. Die anderen Spiele wurden gespielt.",
     "La tua squadra non gioca in questa giornata. Le altre partite sono state giocate.",
     "Tu equipo no juega en esta jornada. Los demás partidos ya se han jugado.",
     "لا يلعب فريقك في هذه الجولة. أقيمت المباريات الأخرى."},
    {2339, "An unfinished match was found. Continue it?", "Un match inachevé a été trouvé. Le reprendre ?",
     "Ein unvollendetes Spiel wurde gefunden. Fortsetzen?", "È stata trovata una partita non finita. Continuarla?",
     "Se ha encontrado un partido sin terminar. ¿Continuarlo?", "توجد مباراة غير منتهية. هل تريد متابعتها؟"},
    {2457, "The history challenge is over.", "Le défi historique est terminé.", "Das historische Duell ist vorbei.",
     "La sfida storica è finita.", "El reto histórico ha terminado.", "انتهى التحدي التاريخي."},
    {2458, "History challenges unlocked! Find them in the game modes.",
     "Défis historiques débloqués ! Retrouvez-les dans les modes de jeu.",
     "Historische Duelle freigeschaltet! Du findest sie in den Spielmodi.",
     "Sfide storiche sbloccate! Le trovi nelle modalità di gioco.",
     "¡Retos históricos desbloqueados! Están en los modos de juego.",
     "تم فتح التحديات التاريخية! تجدها في أنماط اللعب."},
    {2459, "Well done! You have completed the history challenge.", "Bravo ! Vous avez réussi le défi historique.",
     "Gut gemacht! Du hast das historische Duell geschafft.", "Ben fatto! Hai completato la sfida storica.",
     "¡Bien hecho! Has completado el reto histórico.", "أحسنت! لقد أكملت التحدي التاريخي."},

    // Credits (260-495; the ids not listed here are blank lines).
    {264, "A BRENMOOR GAMES PRODUCTION", "UNE PRODUCTION BRENMOOR GAMES", "EINE PRODUKTION VON BRENMOOR GAMES",
     "UNA PRODUZIONE BRENMOOR GAMES", "UNA PRODUCCIÓN DE BRENMOOR GAMES", "إنتاج BRENMOOR GAMES"},
    {266, "GAME DIRECTOR", "DIRECTION DU JEU", "SPIELLEITUNG", "DIREZIONE DEL GIOCO", "DIRECCIÓN DEL JUEGO",
     "مدير اللعبة"},
    {267, "Mira Castellan", nullptr, nullptr, nullptr, nullptr, nullptr},
    {269, "LEAD PROGRAMMER", "PROGRAMMEUR PRINCIPAL", "LEITENDER PROGRAMMIERER", "CAPO PROGRAMMATORE",
     "PROGRAMADOR JEFE", "كبير المبرمجين"},
    {270, "Jonas Verhoek", nullptr, nullptr, nullptr, nullptr, nullptr},
    {272, "PROGRAMMING", "PROGRAMMATION", "PROGRAMMIERUNG", "PROGRAMMAZIONE", "PROGRAMACIÓN", "البرمجة"},
    {273, "Ana Ribeiro   Tomasz Wilk   Lea Fournier", nullptr, nullptr, nullptr, nullptr, nullptr},
    {275, "ART", "GRAPHISMES", "GRAFIK", "GRAFICA", "GRÁFICOS", "الرسوم"},
    {276, "Kenji Aramaki   Sofia Lindqvist", nullptr, nullptr, nullptr, nullptr, nullptr},
    {278, "SOUND AND MUSIC", "SON ET MUSIQUE", "TON UND MUSIK", "SUONO E MUSICA", "SONIDO Y MÚSICA",
     "الصوت والموسيقى"},
    {279, "Pablo Moreno", nullptr, nullptr, nullptr, nullptr, nullptr},
    {281, "QUALITY ASSURANCE", "CONTRÔLE QUALITÉ", "QUALITÄTSSICHERUNG", "CONTROLLO QUALITÀ", "CONTROL DE CALIDAD",
     "ضمان الجودة"},
    {282, "Ines Hartmann   Luca Bellini   Omar Haddad", nullptr, nullptr, nullptr, nullptr, nullptr},
    {284, "PRODUCER", "PRODUCTRICE", "PRODUZENTIN", "PRODUTTRICE", "PRODUCTORA", "المنتجة"},
    {285, "Claire Dubois", nullptr, nullptr, nullptr, nullptr, nullptr},
    {489, "Thank you to our families and friends for their patience during the season.",
     "Merci à nos familles et à nos amis pour leur patience pendant toute la saison.",
     "Danke an unsere Familien und Freunde für ihre Geduld während der ganzen Saison.",
     "Grazie alle nostre famiglie e ai nostri amici per la pazienza durante la stagione.",
     "Gracias a nuestras familias y amigos por su paciencia durante toda la temporada.",
     "شكرا لعائلاتنا وأصدقائنا على صبرهم طوال الموسم."},
    {490, "All teams, players and stadiums in this game are invented. Any likeness to real ones is a coincidence.",
     "Toutes les équipes, tous les joueurs et tous les stades de ce jeu sont inventés.",
     "Alle Mannschaften, Spieler und Stadien in diesem Spiel sind erfunden.",
     "Tutte le squadre, i giocatori e gli stadi di questo gioco sono inventati.",
     "Todos los equipos, jugadores y estadios de este juego son inventados.",
     "جميع الفرق واللاعبين والملاعب في هذه اللعبة من الخيال."},
    {495, "THANKS FOR PLAYING!", "MERCI D'AVOIR JOUÉ !", "DANKE FÜRS SPIELEN!", "GRAZIE PER AVER GIOCATO!",
     "¡GRACIAS POR JUGAR!", "شكرا على اللعب!"},

    // Saved replays, replay rating, news reader and music box.
    {1837, "REPLAYS", "RALENTIS", "WIEDERHOLUNGEN", "REPLAY", "REPETICIONES", "الإعادات"},
    {1707, "The replay has been saved.", "Le ralenti a été enregistré.", "Die Wiederholung wurde gespeichert.",
     "Il replay è stato salvato.", "La repetición se ha guardado.", "تم حفظ الإعادة."},
    {1708, "TIME", "TEMPS", "ZEIT", "TEMPO", "TIEMPO", "الوقت"},
    {2375, "VS", "CONTRE", "GEGEN", "CONTRO", "CONTRA", "ضد"},
    {1826, "Rate this replay", "Notez ce ralenti", "Bewerte diese Wiederholung", "Valuta questo replay",
     "Valora esta repetición", "قيم هذه الإعادة"},
    {1827, "Slide a finger along the stars to give this replay one to five stars.",
     "Glissez le doigt sur les étoiles pour donner à ce ralenti une à cinq étoiles.",
     "Wische über die Sterne, um dieser Wiederholung ein bis fünf Sterne zu geben.",
     "Scorri sulle stelle per dare a questo replay da una a cinque stelle.",
     "Desliza el dedo sobre las estrellas para dar a esta repetición de una a cinco estrellas.",
     "اسحب إصبعك على النجوم لتمنح هذه الإعادة من نجمة إلى خمس نجوم."},
    {1705, "NEWS", "ACTUALITÉS", "NACHRICHTEN", "NOTIZIE", "NOTICIAS", "الأخبار"},
    {1843, "PLAYLISTS", "LISTES", "PLAYLISTS", "PLAYLIST", "LISTAS", "قوائم التشغيل"},
    {1844, "ARTISTS", "ARTISTES", "KÜNSTLER", "ARTISTI", "ARTISTAS", "الفنانون"},
    {1845, "SONGS", "CHANSONS", "TITEL", "BRANI", "CANCIONES", "الأغاني"},

    // Options, sound, language and controls; trophy cabinet, new-trophy popup and
    // achievement names (2134 on) and descriptions (2184 on).
    {139, "MATCH LENGTH", "DURÉE DU MATCH", "SPIELDAUER", "DURATA PARTITA", "DURACIÓN", "مدة المباراة"},
    {140, "DIFFICULTY", "DIFFICULTÉ", "SCHWIERIGKEIT", "DIFFICOLTÀ", "DIFICULTAD", "الصعوبة"},
    {141, "LANGUAGE", "LANGUE", "SPRACHE", "LINGUA", "IDIOMA", "اللغة"},
    {22, "5 MIN", "5 MIN", "5 MIN", "5 MIN", "5 MIN", nullptr},
    {23, "10 MIN", "10 MIN", "10 MIN", "10 MIN", "10 MIN", nullptr},
    {24, "15 MIN", "15 MIN", "15 MIN", "15 MIN", "15 MIN", nullptr},
    {25, "20 MIN", "20 MIN", "20 MIN", "20 MIN", "20 MIN", nullptr},
    {256, "3 MIN", "3 MIN", "3 MIN", "3 MIN", "3 MIN", nullptr},
    {26, "VERY EASY", "TRÈS FACILE", "SEHR LEICHT", "MOLTO FACILE", "MUY FÁCIL", nullptr},
    {27, "EASY", "FACILE", "LEICHT", "FACILE", "FÁCIL", nullptr},
    {28, "NORMAL", "NORMAL", "NORMAL", "NORMALE", "NORMAL", nullptr},
    {29, "HARD", "DIFFICILE", "SCHWER", "DIFFICILE", "DIFÍCIL", nullptr},
    {30, "EXPERT", "EXPERT", "EXPERTE", "ESPERTO", "EXPERTO", nullptr},
    {1907, "MUSIC", "MUSIQUE", "MUSIK", "MUSICA", "MÚSICA", "الموسيقى"},
    {1908, "COMMENTARY", "COMMENTAIRES", "KOMMENTAR", "TELECRONACA", "COMENTARIOS", "التعليق"},
    {1909, "SOUND EFFECTS", "EFFETS SONORES", "SOUNDEFFEKTE", "EFFETTI SONORI", "EFECTOS", nullptr},
    {1389, "OFF", "NON", "AUS", "NO", "NO", nullptr},
    {1390, "LOW", "BAS", "LEISE", "BASSO", "BAJO", nullptr},
    {1391, "MEDIUM", "MOYEN", "MITTEL", "MEDIO", "MEDIO", nullptr},
    {1392, "HIGH", "FORT", "LAUT", "ALTO", "ALTO", nullptr},
    {1923, "ON", "OUI", "AN", "SÌ", "SÍ", nullptr},
    {1393, "CAMERA", "CAMÉRA", "KAMERA", "TELECAMERA", "CÁMARA", "الكاميرا"},
    {1394, "TELE", "TÉLÉ", "TV", "TV", "TV", nullptr},
    {1395, "WIDE", "LARGE", "WEIT", "AMPIA", "AMPLIA", nullptr},
    {1396, "CLOSE", "PROCHE", "NAH", "VICINA", "CERCANA", nullptr},
    {2256, "STADIUM", "STADE", "STADION", "STADIO", "ESTADIO", nullptr},
    {2257, "HIGH", "HAUTE", "HOCH", "ALTA", "ALTA", nullptr},
    {2258, "PLAYER", "JOUEUR", "SPIELER", "GIOCATORE", "JUGADOR", nullptr},
    {2259, "BEHIND", "ARRIÈRE", "HINTEN", "DIETRO", "DETRÁS", nullptr},
    {2255, "SIDE", "CÔTÉ", "SEITE", "LATO", "LATERAL", nullptr},
    {1846, "CONTROLS", "COMMANDES", "STEUERUNG", "COMANDI", "CONTROLES", "التحكم"},
    {2254, "PAD", "CROIX", "STEUERKREUZ", "CROCE", "CRUCETA", nullptr},
    {2252, "STICK", "STICK", "STICK", "STICK", "STICK", nullptr},
    {1538, "PLAYER SWITCH", "CHANGEMENT JOUEUR", "SPIELERWECHSEL", "CAMBIO GIOCATORE", "CAMBIO JUGADOR", nullptr},
    {1540, "AUTO", "AUTO", "AUTO", "AUTO", "AUTO", nullptr},
    {1539, "MANUAL", "MANUEL", "MANUELL", "MANUALE", "MANUAL", nullptr},
    {1935, "TILT CONTROL", "INCLINAISON", "NEIGUNG", "INCLINAZIONE", "INCLINACIÓN", nullptr},
    {2389, "FLOATING STICK", "STICK MOBILE", "FREIER STICK", "STICK MOBILE", "STICK MÓVIL", nullptr},
    {2405, "SPRINT BUTTON", "BOUTON SPRINT", "SPRINTTASTE", "TASTO SCATTO", "BOTÓN SPRINT", nullptr},
    {2317, "MATCH SCENES", "SCÈNES DE MATCH", "SPIELSZENEN", "SCENE PARTITA", "ESCENAS", nullptr},
    {2131, "CAMERA FOCUS", "CADRAGE", "KAMERAFOKUS", "INQUADRATURA", "ENFOQUE", nullptr},
    {2129, "BALL", "BALLON", "BALL", "PALLA", "BALÓN", nullptr},
    {2130, "HERO", "HÉROS", "HELD", "EROE", "HÉROE", nullptr},
    {2247, "NEWS WILL START AFTER SAVING", "LES INFOS DÉMARRENT APRÈS L'ENREGISTREMENT", "NACHRICHTEN NACH DEM SPEICHERN", "NOTIZIE DOPO IL SALVATAGGIO", "NOTICIAS TRAS GUARDAR", nullptr},
    {1388, "SOUND", "SON", "TON", "AUDIO", "SONIDO", "الصوت"},
    {1369, "ENABLE SOUND?", "ACTIVER LE SON ?", "TON EINSCHALTEN?", "ATTIVARE L'AUDIO?", "¿ACTIVAR SONIDO?", "تشغيل الصوت؟"},
    {1503, "You can change the volumes later in the options.", "Vous pourrez régler le volume dans les options.", "Die Lautstärke lässt sich später in den Optionen ändern.", "Potrai cambiare il volume nelle opzioni.", "Podrás cambiar el volumen en las opciones.", nullptr},
    {1403, "TOUCH CONTROLS", "COMMANDES TACTILES", "TOUCH-STEUERUNG", "COMANDI TOUCH", "CONTROLES TÁCTILES", "التحكم باللمس"},
    {1, "ATTACK", "ATTAQUE", "ANGRIFF", "ATTACCO", "ATAQUE", "الهجوم"},
    {2, "DEFENCE", "DÉFENSE", "ABWEHR", "DIFESA", "DEFENSA", "الدفاع"},
    {142, "MOVE", "DÉPLACER", "BEWEGEN", "MUOVI", "MOVER", nullptr},
    {1457, "SHOOT", "TIR", "SCHUSS", "TIRO", "TIRO", nullptr},
    {1458, "PASS", "PASSE", "PASS", "PASSAGGIO", "PASE", nullptr},
    {1459, "SPRINT", "SPRINT", "SPRINT", "SCATTO", "SPRINT", nullptr},
    {1315, "Short pass", "Passe courte", "Kurzpass", "Passaggio corto", "Pase corto", nullptr},
    {1460, "Tap PASS to play the ball to the nearest team-mate.", "Touchez PASSE pour jouer vers le partenaire le plus proche.", "Tippe PASS, um zum nächsten Mitspieler zu spielen.", "Tocca PASSAGGIO per servire il compagno più vicino.", "Toca PASE para jugar al compañero más cercano.", nullptr},
    {1316, "Shot", "Tir", "Schuss", "Tiro", "Tiro", nullptr},
    {1461, "Hold SHOOT longer for a harder shot.", "Maintenez TIR pour une frappe plus forte.", "Halte SCHUSS länger für einen härteren Schuss.", "Tieni premuto TIRO per un tiro più forte.", "Mantén TIRO para un disparo más fuerte.", nullptr},
    {1326, "Through ball", "Passe en profondeur", "Steilpass", "Filtrante", "Pase al hueco", nullptr},
    {1462, "Swipe PASS forward to play into space.", "Glissez PASSE vers l'avant pour jouer dans l'espace.", "Wische PASS nach vorn in den freien Raum.", "Trascina PASSAGGIO in avanti nello spazio.", "Desliza PASE hacia delante al espacio.", nullptr},
    {1325, "Lob", "Lob", "Heber", "Pallonetto", "Vaselina", nullptr},
    {1463, "Double-tap SHOOT to lift the ball over the keeper.", "Touchez deux fois TIR pour lober le gardien.", "Tippe zweimal SCHUSS für einen Heber.", "Tocca due volte TIRO per il pallonetto.", "Toca dos veces TIRO para la vaselina.", nullptr},
    {1323, "Cross", "Centre", "Flanke", "Cross", "Centro", nullptr},
    {1464, "Near the touch line PASS crosses into the box.", "Près de la ligne, PASSE centre dans la surface.", "Nahe der Seitenlinie flankt PASS in den Strafraum.", "Vicino alla linea PASSAGGIO crossa in area.", "Cerca de la banda PASE centra al área.", nullptr},
    {1336, "Sprint", "Sprint", "Sprint", "Scatto", "Sprint", nullptr},
    {1465, "Hold SPRINT to run faster; stamina drops.", "Maintenez SPRINT pour courir plus vite.", "Halte SPRINT, um schneller zu laufen.", "Tieni SCATTO per correre più veloce.", "Mantén SPRINT para correr más rápido.", nullptr},
    {1324, "One-two", "Une-deux", "Doppelpass", "Uno-due", "Pared", nullptr},
    {1466, "PASS then SHOOT quickly for a return pass.", "PASSE puis TIR rapidement pour un une-deux.", "PASS und schnell SCHUSS für einen Doppelpass.", "PASSAGGIO e subito TIRO per l'uno-due.", "PASE y rápido TIRO para una pared.", nullptr},
    {1467, "Skill move", "Geste technique", "Trick", "Numero", "Filigrana", nullptr},
    {1468, "Swipe the stick twice to beat a defender.", "Glissez deux fois le stick pour dribbler.", "Wische zweimal mit dem Stick zum Ausspielen.", "Muovi due volte lo stick per saltare l'uomo.", "Desliza dos veces el stick para regatear.", nullptr},
    {1342, "Long pass", "Passe longue", "Langer Pass", "Lancio lungo", "Pase largo", nullptr},
    {1469, "Hold PASS for a long ball.", "Maintenez PASSE pour une passe longue.", "Halte PASS für einen langen Ball.", "Tieni PASSAGGIO per un lancio lungo.", "Mantén PASE para un pase largo.", nullptr},
    {1338, "Header", "Tête", "Kopfball", "Colpo di testa", "Cabezazo", nullptr},
    {1470, "SHOOT on a high ball heads it.", "TIR sur un ballon haut pour une tête.", "SCHUSS bei hohem Ball köpft.", "TIRO su palla alta per colpire di testa.", "TIRO con balón alto para cabecear.", nullptr},
    {1339, "Volley", "Volée", "Volley", "Tiro al volo", "Volea", nullptr},
    {1472, "SHOOT before the ball lands for a volley.", "TIR avant le rebond pour une volée.", "SCHUSS vor der Landung für einen Volley.", "TIRO prima del rimbalzo per il tiro al volo.", "TIRO antes del bote para una volea.", nullptr},
    {1340, "Free kick", "Coup franc", "Freistoß", "Punizione", "Tiro libre", nullptr},
    {1473, "Aim with the stick, then SHOOT.", "Visez avec le stick, puis TIR.", "Mit dem Stick zielen, dann SCHUSS.", "Mira con lo stick, poi TIRO.", "Apunta con el stick y luego TIRO.", nullptr},
    {1341, "Penalty", "Penalty", "Elfmeter", "Rigore", "Penalti", nullptr},
    {1474, "Choose a corner with the stick and SHOOT.", "Choisissez un coin avec le stick et TIR.", "Wähle eine Ecke mit dem Stick und SCHUSS.", "Scegli l'angolo con lo stick e TIRO.", "Elige una esquina con el stick y TIRO.", nullptr},
    {1314, "Tackle", "Tacle", "Tackling", "Contrasto", "Entrada", nullptr},
    {1475, "Tap SHOOT near the ball carrier to tackle.", "Touchez TIR près du porteur pour tacler.", "Tippe SCHUSS am Ballführer zum Tackling.", "Tocca TIRO vicino all'avversario per il contrasto.", "Toca TIRO cerca del rival para entrar.", nullptr},
    {1317, "Slide tackle", "Tacle glissé", "Grätsche", "Scivolata", "Entrada en plancha", nullptr},
    {1476, "Double-tap SHOOT for a sliding tackle.", "Touchez deux fois TIR pour un tacle glissé.", "Tippe zweimal SCHUSS für eine Grätsche.", "Tocca due volte TIRO per la scivolata.", "Toca dos veces TIRO para la plancha.", nullptr},
    {1322, "Switch player", "Changer de joueur", "Spieler wechseln", "Cambio giocatore", "Cambiar jugador", nullptr},
    {1477, "PASS selects the player nearest the ball.", "PASSE choisit le joueur le plus proche.", "PASS wählt den Spieler am Ball.", "PASSAGGIO sceglie il giocatore più vicino.", "PASE elige al jugador más cercano.", nullptr},
    {1321, "Pressure", "Pressing", "Pressing", "Pressing", "Presión", nullptr},
    {1478, "Hold PASS to press the ball carrier.", "Maintenez PASSE pour presser.", "Halte PASS zum Pressing.", "Tieni PASSAGGIO per il pressing.", "Mantén PASE para presionar.", nullptr},
    {1319, "Keeper", "Gardien", "Torwart", "Portiere", "Portero", nullptr},
    {1479, "SPRINT brings the keeper out.", "SPRINT fait sortir le gardien.", "SPRINT holt den Torwart heraus.", "SCATTO fa uscire il portiere.", "SPRINT hace salir al portero.", nullptr},
    {2083, "TROPHY CABINET", "VITRINE", "TROPHÄENSCHRANK", "BACHECA", "VITRINA", "خزانة الكؤوس"},
    {1926, "CUPS", "COUPES", "POKALE", "COPPE", "COPAS", "الكؤوس"},
    {1918, "NATIONS", "NATIONS", "NATIONEN", "NAZIONI", "SELECCIONES", "المنتخبات"},
    {2068, "CAREERS", "CARRIÈRES", "KARRIEREN", "CARRIERE", "CARRERAS", "المسيرة"},
    {236, "Not won yet. Win this competition to put its cup in your cabinet.", "Pas encore gagnée. Remportez cette compétition pour sa coupe.", "Noch nicht gewonnen. Gewinne den Wettbewerb für diesen Pokal.", "Non ancora vinta. Vinci questa competizione per la coppa.", "Aún no ganada. Gana esta competición para su copa.", nullptr},
    {99, "MATCH LENGTH", "DURÉE", "SPIELDAUER", "DURATA", "DURACIÓN", nullptr},
    {100, "DIFFICULTY", "DIFFICULTÉ", "SCHWIERIGKEIT", "DIFFICOLTÀ", "DIFICULTAD", nullptr},
    {47, "WORLD CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {48, "CHAMPIONS CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {49, "EUROPEAN CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {50, "ASIAN CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {51, "AMERICAS CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {52, "AFRICAN CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {53, "ALBION LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {54, "PENINSULA LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {55, "IBERIA LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {56, "GALLIA LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {57, "TEUTON LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {58, "LUSITANIA LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {59, "PAMPAS LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {60, "SAMBA LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {61, "STARS LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {62, "SUNRISE LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {63, "NATIONS LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1409, "ONLINE LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1703, "VORURI VUZIVE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1702, "ZI R AZEREZ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {64, "CAREER LEAGUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {65, "CAREER CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {66, "CAREER SUPER CUP", nullptr, nullptr, nullptr, nullptr, nullptr},
    {67, "PLAYER OF THE YEAR", nullptr, nullptr, nullptr, nullptr, nullptr},
    {68, "TOP SCORER", nullptr, nullptr, nullptr, nullptr, nullptr},
    {69, "BEST ELEVEN", nullptr, nullptr, nullptr, nullptr, nullptr},
    {70, "YOUNG TALENT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {71, "LEGEND AWARD", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2372, "NEW TROPHY", "NOUVEAU TROPHÉE", "NEUE TROPHÄE", "NUOVO TROFEO", "NUEVO TROFEO", "كأس جديدة"},
    {2132, "POINTS:", "POINTS :", "PUNKTE:", "PUNTI:", "PUNTOS:", nullptr},
    {2133, "Well done! Your trophies are kept in the trophy cabinet.", "Bravo ! Vos trophées sont rangés dans la vitrine.", "Gut gemacht! Deine Trophäen stehen im Trophäenschrank.", "Bravo! I tuoi trofei sono nella bacheca.", "¡Bien hecho! Tus trofeos están en la vitrina.", nullptr},
    {2235, "BRONZE", "BRONZE", "BRONZE", "BRONZO", "BRONCE", nullptr},
    {2236, "GOLD", "OR", "GOLD", "ORO", "ORO", nullptr},
    {2134, "FIRST GOAL", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2184, "Score your first goal.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2135, "GOAL TYPE: HEADER", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2185, "Score with a header.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2136, "HAT-TRICK", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2186, "Score three goals with one player in a match.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2137, "10 GOALS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2187, "Score 10 goals.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2138, "50 GOALS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2188, "Score 50 goals.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2139, "100 GOALS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2189, "Score 100 goals.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2140, "250 GOALS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2190, "Score 250 goals.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2141, "500 GOALS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2191, "Score 500 goals.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2142, "1000 GOALS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2192, "Score 1000 goals.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2143, "WINNING RUN", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2193, "Win 10 matches in a row.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2144, "CLEAN SHEETS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2194, "Keep 5 clean sheets in a row.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2145, "SHOOT-OUT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2195, "Win a penalty shoot-out.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2146, "POSSESSION", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2196, "Keep most of the ball in a match.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2147, "EXTRA TIME", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2197, "Win a match in extra time.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2148, "CUP WINNER", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2198, "Win a cup.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2149, "CONTINENTAL CHAMPION", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2199, "Win a continental cup.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2150, "WORLD CHAMPION", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2200, "Win the world cup.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2151, "LEAGUE CHAMPION", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2201, "Win a league.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2152, "DOUBLE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2202, "Win the league and the cup in one season.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2153, "TREBLE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2203, "Win three titles in one season.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2154, "UNBEATEN", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2204, "Finish a league without a defeat.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2155, "FAIR PLAY", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2205, "Win a cup without a red card.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2156, "SEASON STAR", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2206, "Finish a career season on top.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2157, "PROMOTION", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2207, "Win promotion in a career.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2158, "TITLE RACE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2208, "Win a title on the last day.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2159, "BIG STAGE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2209, "Reach a final.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2160, "MAN OF THE MATCH", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2210, "Be named man of the match.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2161, "BEST ELEVEN", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2211, "Make the best eleven of the season.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2162, "BEST PLAYER", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2212, "Be the best player of the season.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2163, "YOUNG TALENT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2213, "Be the most promising young player.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2164, "STUDENT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2214, "Finish every training lesson.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2165, "TOURIST", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2215, "Play in 15 stadiums.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2166, "ONLINE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2216, "Submit a score to the online league.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2167, "ONLINE SILVER", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2217, "Reach the silver level online.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2168, "ONLINE GOLD", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2218, "Reach the gold level online.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2169, "ONLINE STAR", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2219, "Reach the top level online.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2172, "KING", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2222, "Win every other trophy.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2173, "VOLLEY", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2223, "Score with a volley.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2174, "LOB", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2224, "Score with a lob.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2175, "FREE KICK", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2225, "Score from a free kick.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2176, "LONG RANGE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2226, "Score from outside the box.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2177, "PENALTY", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2227, "Score a penalty.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2178, "ONE-TWO", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2228, "Score after a one-two.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2179, "SOLO", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2229, "Score after beating three players.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2180, "CROSS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2230, "Score from a cross.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2181, "COMEBACK", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2231, "Win after trailing by two goals.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2182, "BICYCLE KICK", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2232, "Score with a bicycle kick.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2183, "CORNER", nullptr, nullptr, nullptr, nullptr, nullptr},
    {2233, "Score from a corner.", nullptr, nullptr, nullptr, nullptr, nullptr},

    // The road to kick-off: match settings, the settings list, the pre-match
    // hub and the loading screen with its tips.
    {31, "RANDOM", "ALÉATOIRE", "ZUFALL", "CASUALE", "ALEATORIO", nullptr},
    {101, "GROUP DRAW", "TIRAGE", "AUSLOSUNG", "SORTEGGIO", "SORTEO", nullptr},
    {86, "MANUAL", "MANUEL", "MANUELL", "MANUALE", "MANUAL", nullptr},
    {130, "DAY", "JOUR", "TAG", "GIORNO", "DÍA", nullptr},
    {131, "NIGHT", "NUIT", "NACHT", "NOTTE", "NOCHE", nullptr},
    {136, "NONE", "AUCUNE", "KEINE", "NESSUNA", "NINGUNA", nullptr},
    {1398, "EXTRA TIME", "PROLONGATION", "VERLÄNGERUNG", "SUPPLEMENTARI", "PRÓRROGA", nullptr},
    {1399, "GOLDEN GOAL", "BUT EN OR", "GOLDEN GOAL", "GOLDEN GOAL", "GOL DE ORO", nullptr},
    {138, "SILVER GOAL", "BUT EN ARGENT", "SILVER GOAL", "SILVER GOAL", "GOL DE PLATA", nullptr},
    {1608, "EXTRA TIME", "PROLONGATION", "VERLÄNGERUNG", "SUPPLEMENTARI", "PRÓRROGA", nullptr},
    {1847, "PENALTIES", "TIRS AU BUT", "ELFMETER", "RIGORI", "PENALTIS", nullptr},
    {1480, "BALL", "BALLON", "BALL", "PALLONE", "BALÓN", nullptr},
    {1481, "CLASSIC", nullptr, "KLASSIK", "CLASSICO", "CLÁSICO", nullptr},
    {1482, "STAR WHITE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1483, "STRIPE RED", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1484, "STRIPE BLUE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1485, "PANEL GOLD", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1486, "PANEL SILVER", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1487, "WAVE GREEN", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1488, "WAVE ORANGE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1489, "TRIAD", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1490, "COMET", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1491, "ARROW", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1492, "SPIRAL", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1493, "CHAMPION", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1494, "VINTAGE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1495, "NEON", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1496, "STREET", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1497, "WINTER ORANGE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1721, "AUTO LINE-UP", "COMPO AUTO", "AUTO-AUFSTELLUNG", "FORMAZIONE AUTO", "ALINEACIÓN AUTO", nullptr},
    {1726, "BOTH", "LES DEUX", "BEIDE", "ENTRAMBE", "AMBOS", nullptr},
    {1722, "SUBSTITUTIONS", "REMPLACEMENTS", "WECHSEL", "SOSTITUZIONI", "CAMBIOS", nullptr},
    {1723, "3", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1724, "4", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1725, "5", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1714, "REPLAYS", "RALENTIS", "WIEDERHOLUNG", "REPLAY", "REPETICIONES", nullptr},
    {1715, "HOME FORM", "FORME DOMICILE", "FORM HEIM", "FORMA CASA", "FORMA LOCAL", nullptr},
    {1716, "AWAY FORM", "FORME EXTÉRIEUR", "FORM GAST", "FORMA TRASFERTA", "FORMA VISITANTE", nullptr},
    {1717, "EXCELLENT", "EXCELLENTE", "SEHR GUT", "ECCELLENTE", "EXCELENTE", nullptr},
    {1718, "GOOD", "BONNE", "GUT", "BUONA", "BUENA", nullptr},
    {1529, "AVERAGE", "MOYENNE", "MITTEL", "MEDIA", "NORMAL", nullptr},
    {1719, "POOR", "FAIBLE", "SCHWACH", "SCARSA", "BAJA", nullptr},
    {1720, "VERY POOR", "TRÈS FAIBLE", "SEHR SCHWACH", "PESSIMA", "MUY BAJA", nullptr},
    {2366, "WEATHER", "MÉTÉO", "WETTER", "METEO", "TIEMPO", nullptr},
    {2367, "TIME OF DAY", "MOMENT", "TAGESZEIT", "ORARIO", "HORARIO", nullptr},
    {1836, "MATCH SETTINGS", "RÉGLAGES DU MATCH", "SPIELEINSTELLUNGEN", "IMPOSTAZIONI", "AJUSTES", nullptr},
    {1832, "MATCH SETTINGS", "RÉGLAGES DU MATCH", "SPIELEINSTELLUNGEN", "IMPOSTAZIONI", "AJUSTES", nullptr},
    {145, "FORMATION", "FORMATION", "FORMATION", "FORMAZIONE", "FORMACIÓN", nullptr},
    {118, "SETTINGS", "RÉGLAGES", "EINSTELLUNGEN", "IMPOSTAZIONI", "AJUSTES", nullptr},
    {83, "STRATEGY", "STRATÉGIE", "STRATEGIE", "STRATEGIA", "ESTRATEGIA", nullptr},
    {1613, "SQUAD", "EFFECTIF", "KADER", "ROSA", "PLANTILLA", nullptr},
    {1730, "TACTICS", "TACTIQUE", "TAKTIK", "TATTICA", "TÁCTICA", nullptr},
    {1727, "PRE-MATCH", "AVANT-MATCH", "VOR DEM SPIEL", "PRE-PARTITA", "PREVIA", nullptr},
    {1509, "A player in your starting eleven is suspended. Change your line-up before the match.",
     "Un joueur de votre onze de départ est suspendu. Changez votre composition avant le match.",
     "Ein Spieler Ihrer Startelf ist gesperrt. Ändern Sie die Aufstellung vor dem Spiel.",
     "Un giocatore titolare è squalificato. Cambia la formazione prima della partita.",
     "Un titular está sancionado. Cambia la alineación antes del partido.", nullptr},
    {122, "FRIENDLY", "MATCH AMICAL", "FREUNDSCHAFTSSPIEL", "AMICHEVOLE", "AMISTOSO", nullptr},
    {82, "LEAGUE MATCH", "MATCH DE LIGUE", "LIGASPIEL", "PARTITA DI LEGA", "PARTIDO DE LIGA", nullptr},
    {2105, "CUP MATCH", "MATCH DE COUPE", "POKALSPIEL", "PARTITA DI COPPA", "PARTIDO DE COPA", nullptr},
    {1809, "INTERNATIONAL", nullptr, "LÄNDERSPIEL", "NAZIONALE", "INTERNACIONAL", nullptr},
    {1940, "CLASSIC CONTROLS", "COMMANDES CLASSIQUES", "KLASSISCHE STEUERUNG", "COMANDI CLASSICI", "CONTROLES CLÁSICOS", nullptr},
    {1962, "GESTURE CONTROLS", "COMMANDES GESTES", "GESTENSTEUERUNG", "COMANDI A GESTI", "CONTROLES GESTUALES", nullptr},
    {1941, "ATTACK", "ATTAQUE", "ANGRIFF", "ATTACCO", "ATAQUE", nullptr},
    {1950, "DEFENCE", "DÉFENSE", "ABWEHR", "DIFESA", "DEFENSA", nullptr},
    {1955, "SET PIECES", "COUPS DE PIED ARRÊTÉS", "STANDARDS", "PALLE INATTIVE", "BALÓN PARADO", nullptr},
    {1959, "GOALKEEPER", "GARDIEN", "TORWART", "PORTIERE", "PORTERO", nullptr},
    {1942, "MOVE", "DÉPLACER", "LAUFEN", "MUOVI", "MOVER", nullptr},
    {1943, "Left pad: move your player.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1944, "Hold SPRINT to run faster.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1967, "Drag anywhere on the left half to move.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1965, "Swipe towards a team-mate to pass, towards goal to shoot.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1945, "PASS", "PASSE", "PASS", "PASSAGGIO", "PASE", nullptr},
    {1946, "Tap A for a short pass.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1947, "Hold B longer for a harder shot.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1948, "C plays a lofted through ball.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1949, "SHOOT", "TIRER", "SCHIESSEN", "TIRA", "CHUTAR", nullptr},
    {1952, "TACKLE", "TACLE", "GRÄTSCHE", "CONTRASTO", "ENTRADA", nullptr},
    {1953, "A switches player, B slides in, C presses.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1954, "PRESS", "PRESSING", "PRESSING", "PRESSING", "PRESIÓN", nullptr},
    {1956, "Aim with the pad before the kick.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1957, "Hold B to bend the ball.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1958, "A passes short, C crosses.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1960, "B dives; A throws the ball out, C kicks it long.", nullptr, nullptr, nullptr, nullptr, nullptr},
    {1961, "DIVE", "PLONGER", "HECHTEN", "TUFFO", "ESTIRADA", nullptr},
    {1968, "AIM", "VISER", "ZIELEN", "MIRA", "APUNTAR", nullptr},
    {1969, "POWER", "PUISSANCE", "KRAFT", "POTENZA", "POTENCIA", nullptr},
    {1972, "TRICK", "GESTE", "TRICK", "NUMERO", "REGATE", nullptr},
    {1975, "SKILLS", "TECHNIQUE", "TECHNIK", "TECNICA", "TÉCNICA", nullptr},
    // ---- The editor's strategy tabs, squad list, name entry and reset.
    {1404, "TACTICS", "TACTIQUE", "TAKTIK", "TATTICA", "TÁCTICA", nullptr},
    {1675, "TEAM STRATEGY", "STRATÉGIE", "TEAMSTRATEGIE", "STRATEGIA", "ESTRATEGIA", nullptr},
    {257, "Undo every change to teams and players and restore the original database?", "Annuler toutes les modifications des équipes et joueurs et restaurer la base d'origine ?", "Alle Änderungen an Teams und Spielern verwerfen und die ursprüngliche Datenbank wiederherstellen?", "Annullare tutte le modifiche a squadre e giocatori e ripristinare i dati originali?", "¿Deshacer todos los cambios de equipos y jugadores y restaurar la base original?", nullptr},
    {1671, "EDIT PLAYER NAME", "NOM DU JOUEUR", "SPIELERNAME", "NOME GIOCATORE", "NOMBRE DEL JUGADOR", nullptr},
    {1672, "EDIT TEAM NAME", "NOM DE L'ÉQUIPE", "TEAMNAME", "NOME SQUADRA", "NOMBRE DEL EQUIPO", nullptr},
    {1673, "EDIT ABBREVIATION", "ABRÉVIATION", "ABKÜRZUNG", "ABBREVIAZIONE", "ABREVIATURA", nullptr},
    {1620, "Up to 12 letters, digits, full stops or spaces.", "Jusqu'à 12 lettres, chiffres, points ou espaces.", "Bis zu 12 Buchstaben, Ziffern, Punkte oder Leerzeichen.", "Fino a 12 lettere, cifre, punti o spazi.", "Hasta 12 letras, cifras, puntos o espacios.", nullptr},
    {1669, "A team name has 1 to 12 letters, digits, full stops or spaces.", "Un nom d'équipe a de 1 à 12 lettres, chiffres, points ou espaces.", "Ein Teamname hat 1 bis 12 Buchstaben, Ziffern, Punkte oder Leerzeichen.", "Il nome ha da 1 a 12 lettere, cifre, punti o spazi.", "El nombre tiene de 1 a 12 letras, cifras, puntos o espacios.", nullptr},
    {1670, "An abbreviation is exactly 3 letters A-Z.", "Une abréviation a exactement 3 lettres A-Z.", "Eine Abkürzung hat genau 3 Buchstaben A-Z.", "L'abbreviazione ha esattamente 3 lettere A-Z.", "La abreviatura tiene exactamente 3 letras A-Z.", nullptr},
    {1664, "PLAYER NAME", "NOM DU JOUEUR", "SPIELERNAME", "NOME GIOCATORE", "NOMBRE DEL JUGADOR", nullptr},
    {1665, "TEAM NAME", "NOM DE L'ÉQUIPE", "TEAMNAME", "NOME SQUADRA", "NOMBRE DEL EQUIPO", nullptr},
    {1666, "ABBREVIATION", "ABRÉVIATION", "ABKÜRZUNG", "ABBREVIAZIONE", "ABREVIATURA", nullptr},
    {1660, "PLAYER RENAMED", "JOUEUR RENOMMÉ", "SPIELER UMBENANNT", "GIOCATORE RINOMINATO", "JUGADOR RENOMBRADO", nullptr},
    {1661, "Choose the player to transfer", "Choisissez le joueur à transférer", "Wähle den Spieler für den Transfer", "Scegli il giocatore da trasferire", "Elige el jugador a traspasar", nullptr},
    {1662, "Choose the player to rename", "Choisissez le joueur à renommer", "Wähle den Spieler zum Umbenennen", "Scegli il giocatore da rinominare", "Elige el jugador a renombrar", nullptr},
    {1657, "The transfer is done", "Le transfert est fait", "Der Transfer ist erledigt", "Trasferimento eseguito", "Traspaso realizado", nullptr},
    {1663, "Name stored. Choose another player", "Nom enregistré. Choisissez un autre joueur", "Name gespeichert. Nächster Spieler?", "Nome salvato. Scegli un altro giocatore", "Nombre guardado. Elige otro jugador", nullptr},
    {1692, "TRANSFER", "TRANSFERT", "TRANSFER", "TRASFERIMENTO", "TRASPASO", nullptr},
    {1693, "FREE AGENTS", "JOUEURS LIBRES", "VEREINSLOSE", "SVINCOLATI", "LIBRES", nullptr},
    {1694, "EMPTY TEAM", "ÉQUIPE VIDE", "LEERES TEAM", "SQUADRA VUOTA", "EQUIPO VACÍO", nullptr},
    {1695, "TRANSFER MODE", "MODE TRANSFERT", "TRANSFERMODUS", "MODALITÀ", "MODO TRASPASO", nullptr},
    {1507, "POSITIONS", "POSITIONS", "POSITIONEN", "POSIZIONI", "POSICIONES", nullptr},
    {1680, "Choose the team a player leaves.", "Choisissez l'équipe que quitte le joueur.", "Wähle das Team, das der Spieler verlässt.", "Scegli la squadra che il giocatore lascia.", "Elige el equipo que deja el jugador.", nullptr},
    {1681, "Choose the team the player joins.", "Choisissez l'équipe que rejoint le joueur.", "Wähle das Team, zu dem der Spieler wechselt.", "Scegli la squadra in cui va il giocatore.", "Elige el equipo al que va el jugador.", nullptr},
    {1682, "Choose the team whose line-up you edit.", "Choisissez l'équipe dont vous modifiez la composition.", "Wähle das Team, dessen Aufstellung du änderst.", "Scegli la squadra di cui modificare la formazione.", "Elige el equipo cuya alineación editas.", nullptr},
    {1683, "Choose the team whose strategy you edit.", "Choisissez l'équipe dont vous modifiez la stratégie.", "Wähle das Team, dessen Strategie du änderst.", "Scegli la squadra di cui modificare la strategia.", "Elige el equipo cuya estrategia editas.", nullptr},
    {1684, "Choose the team whose players you rename.", "Choisissez l'équipe dont vous renommez les joueurs.", "Wähle das Team, dessen Spieler du umbenennst.", "Scegli la squadra di cui rinominare i giocatori.", "Elige el equipo cuyos jugadores renombras.", nullptr},
    {1685, "Choose the team you rename.", "Choisissez l'équipe à renommer.", "Wähle das Team, das du umbenennst.", "Scegli la squadra da rinominare.", "Elige el equipo que renombras.", nullptr},
    {1686, "Choose the team whose abbreviation you change.", "Choisissez l'équipe dont vous changez l'abréviation.", "Wähle das Team, dessen Kürzel du änderst.", "Scegli la squadra di cui cambiare la sigla.", "Elige el equipo cuya abreviatura cambias.", nullptr},
    {1687, "Team name stored. Choose another team or go on.", "Nom de l'équipe enregistré. Choisissez une autre équipe ou continuez.", "Teamname gespeichert. Wähle ein anderes Team oder weiter.", "Nome della squadra salvato. Scegli un'altra squadra o prosegui.", "Nombre del equipo guardado. Elige otro equipo o sigue.", nullptr},
    {1688, "Abbreviation stored. Choose another team or go on.", "Abréviation enregistrée. Choisissez une autre équipe ou continuez.", "Kürzel gespeichert. Wähle ein anderes Team oder weiter.", "Sigla salvata. Scegli un'altra squadra o prosegui.", "Abreviatura guardada. Elige otro equipo o sigue.", nullptr},
    {1823, "TEAMS", "ÉQUIPES", "TEAMS", "SQUADRE", "EQUIPOS", nullptr},
    {1825, "GAMES", "MATCHS", "SPIELE", "PARTITE", "PARTIDOS", nullptr},
    {1689, "A team needs more than 16 players to give one away.", "Il faut plus de 16 joueurs pour en céder un.", "Ein Team braucht mehr als 16 Spieler für eine Abgabe.", "Servono più di 16 giocatori per cederne uno.", "Se necesitan más de 16 jugadores para ceder uno.", nullptr},
    {1690, "That team already has 26 players or more.", "Cette équipe a déjà 26 joueurs ou plus.", "Dieses Team hat schon 26 Spieler oder mehr.", "La squadra ha già 26 giocatori o più.", "Ese equipo ya tiene 26 jugadores o más.", nullptr},
    {1700, "Choose a different team.", "Choisissez une autre équipe.", "Wähle ein anderes Team.", "Scegli un'altra squadra.", "Elige otro equipo.", nullptr},
    {2340, "MENTALITY", "MENTALITÉ", "MENTALITÄT", "MENTALITÀ", "MENTALIDAD", nullptr},
    {2341, "PRESSING", "PRESSING", "PRESSING", "PRESSING", "PRESIÓN", nullptr},
    {2342, "OFFSIDE TRAP", "HORS-JEU", "ABSEITSFALLE", "FUORIGIOCO", "FUERA DE JUEGO", nullptr},
    {2343, "PASSING", "PASSES", "PASSSPIEL", "PASSAGGI", "PASES", nullptr},
    {2346, "COUNTER", "CONTRE", "KONTER", "CONTROPIEDE", "CONTRAATAQUE", nullptr},
    {2348, "ALL OUT ATTACK", "TOUT EN ATTAQUE", "VOLLER ANGRIFF", "TUTTI IN ATTACCO", "ATAQUE TOTAL", nullptr},
    {2349, "ATTACKING", "OFFENSIF", "OFFENSIV", "OFFENSIVO", "OFENSIVO", nullptr},
    {2350, "NORMAL", "NORMAL", "NORMAL", "NORMALE", "NORMAL", nullptr},
    {2351, "DEFENSIVE", "DÉFENSIF", "DEFENSIV", "DIFENSIVO", "DEFENSIVO", nullptr},
    {2352, "PARK THE BUS", "BÉTON", "BETON", "CATENACCIO", "CERROJO", nullptr},
    {2353, "LOW", "FAIBLE", "NIEDRIG", "BASSO", "BAJO", nullptr},
    {2354, "HIGH", "FORT", "HOCH", "ALTO", "ALTO", nullptr},
    {2355, "SHORT", "COURTES", "KURZ", "CORTI", "CORTOS", nullptr},
    {2356, "LONG", "LONGUES", "LANG", "LUNGHI", "LARGOS", nullptr},
    // Team and player editor: the entry lists, the line-up editor and the
    // empty-team squad screen.
    {2395, "EDIT TEAMS", "ÉDITER LES ÉQUIPES", "TEAMS BEARBEITEN", "MODIFICA SQUADRE", "EDITAR EQUIPOS", "تعديل الفرق"},
    {1939, "EDIT PLAYERS", "ÉDITER LES JOUEURS", "SPIELER BEARBEITEN", "MODIFICA GIOCATORI", "EDITAR JUGADORES", "تعديل اللاعبين"},
    {2396, "UPDATE DATABASE", "METTRE À JOUR LA BASE", "DATENBANK AKTUALISIEREN", "AGGIORNA DATABASE", "ACTUALIZAR DATOS", "تحديث قاعدة البيانات"},
    {1674, "RESET DATABASE", "RÉINITIALISER LA BASE", "DATENBANK ZURÜCKSETZEN", "RIPRISTINA DATABASE", "RESTABLECER DATOS", "إعادة ضبط قاعدة البيانات"},
    {2416, "FORMATION & STRATEGY", "FORMATION & STRATÉGIE", "FORMATION & STRATEGIE", "MODULO & STRATEGIA", "FORMACIÓN & ESTRATEGIA", "التشكيلة والخطة"},
    {2415, "LINE-UP", "COMPOSITION", "AUFSTELLUNG", "FORMAZIONE", "ALINEACIÓN", "التشكيل"},
    {1638, "TRANSFER PLAYERS", "TRANSFÉRER DES JOUEURS", "SPIELER TRANSFERIEREN", "TRASFERISCI GIOCATORI", "TRASPASAR JUGADORES", "نقل اللاعبين"},
    {2417, "TEAM NAME", "NOM DE L'ÉQUIPE", "TEAMNAME", "NOME SQUADRA", "NOMBRE DEL EQUIPO", "اسم الفريق"},
    {2418, "TEAM ABBREVIATION", "ABRÉVIATION", "TEAMKÜRZEL", "ABBREVIAZIONE", "ABREVIATURA", "اختصار الفريق"},
    {1652, "TRANSFERS", "TRANSFERTS", "TRANSFERS", "TRASFERIMENTI", "TRASPASOS", "الانتقالات"},
    {1645, "LINE-UP", "COMPOSITION", "AUFSTELLUNG", "FORMAZIONE", "ALINEACIÓN", "التشكيل"},
    {1646, "FORMATION & STRATEGY", "FORMATION & STRATÉGIE", "FORMATION & STRATEGIE", "MODULO & STRATEGIA", "FORMACIÓN & ESTRATEGIA", "التشكيلة والخطة"},
    {1653, "PLAYER NAME", "NOM DU JOUEUR", "SPIELERNAME", "NOME GIOCATORE", "NOMBRE DEL JUGADOR", "اسم اللاعب"},
    {1647, "TEAM NAME", "NOM DE L'ÉQUIPE", "TEAMNAME", "NOME SQUADRA", "NOMBRE DEL EQUIPO", "اسم الفريق"},
    {1648, "TEAM ABBREVIATION", "ABRÉVIATION", "TEAMKÜRZEL", "ABBREVIAZIONE", "ABREVIATURA", "اختصار الفريق"},
    {1641, "RESET DATABASE", "RÉINITIALISER LA BASE", "DATENBANK ZURÜCKSETZEN", "RIPRISTINA DATABASE", "RESTABLECER DATOS", "إعادة ضبط قاعدة البيانات"},
    {1643, "RENAME A PLAYER", "RENOMMER UN JOUEUR", "SPIELER UMBENENNEN", "RINOMINA GIOCATORE", "RENOMBRAR JUGADOR", "إعادة تسمية لاعب"},
    {1649, "EDIT TEAM", "ÉDITER L'ÉQUIPE", "TEAM BEARBEITEN", "MODIFICA SQUADRA", "EDITAR EQUIPO", "تعديل الفريق"},
    {1654, "TEAMS AND PLAYERS", "ÉQUIPES ET JOUEURS", "TEAMS UND SPIELER", "SQUADRE E GIOCATORI", "EQUIPOS Y JUGADORES", "الفرق واللاعبون"},
    {1644, "EDIT PLAYER", "ÉDITER UN JOUEUR", "SPIELER BEARBEITEN", "MODIFICA GIOCATORE", "EDITAR JUGADOR", "تعديل لاعب"},
    {1611, "LINE-UP", "COMPOSITION", "AUFSTELLUNG", "FORMAZIONE", "ALINEACIÓN", "التشكيل"},
    {112, "FORMATION", "FORMATION", "FORMATION", "MODULO", "FORMACIÓN", "التشكيلة"},
    {1505, "Keep the changes to the line-up?", "Conserver les changements de la composition ?", "Änderungen der Aufstellung behalten?", "Mantenere le modifiche alla formazione?", "¿Guardar los cambios de la alineación?", "هل تحتفظ بتغييرات التشكيل؟"},
    {1567, "NAME", "NOM", "NAME", "NOME", "NOMBRE", "الاسم"},
    {1568, "NATIONALITY", "NATIONALITÉ", "NATIONALITÄT", "NAZIONALITÀ", "NACIONALIDAD", "الجنسية"},
    {1569, "AGE", "ÂGE", "ALTER", "ETÀ", "EDAD", "العمر"},
    {1570, "POSITION", "POSTE", "POSITION", "RUOLO", "POSICIÓN", "المركز"},
    {1571, "HEIGHT", "TAILLE", "GRÖSSE", "ALTEZZA", "ALTURA", "الطول"},
    {1572, "WEIGHT", "POIDS", "GEWICHT", "PESO", "PESO", "الوزن"},
    {1573, "STRONGER FOOT", "PIED FORT", "STARKER FUSS", "PIEDE", "PIE HÁBIL", "القدم"},
    {1574, "PLAY STYLE", "STYLE DE JEU", "SPIELSTIL", "STILE DI GIOCO", "ESTILO DE JUEGO", "أسلوب اللعب"},
    {249, " cm", " cm", " cm", " cm", " cm", " سم"},
    {250, " kg", " kg", " kg", " kg", " kg", " كغ"},
    {1536, "LEFT", "GAUCHE", "LINKS", "SINISTRO", "IZQUIERDO", "اليسرى"},
    {1537, "RIGHT", "DROIT", "RECHTS", "DESTRO", "DERECHO", "اليمنى"},
    {2126, "BOTH", "LES DEUX", "BEIDE", "ENTRAMBI", "AMBOS", "كلتاهما"},
    {1320, "BALANCED", "ÉQUILIBRÉ", "AUSGEWOGEN", "EQUILIBRATO", "EQUILIBRADO", "متوازن"},
    {1530, "GOAL POACHER", "RENARD", "TORJÄGER", "BOMBER", "GOLEADOR", "هداف"},
    {1531, "BALL WINNER", "RÉCUPÉRATEUR", "BALLEROBERER", "INCONTRISTA", "RECUPERADOR", "مستخلص كرات"},
    {1532, "PLAYMAKER", "MENEUR", "SPIELMACHER", "REGISTA", "ORGANIZADOR", "صانع ألعاب"},
    {1533, "WINGER", "AILIER", "FLÜGELSPIELER", "ALA", "EXTREMO", "جناح"},
    {1429, "ATTACK", "ATTAQUE", "ANGRIFF", "ATTACCO", "ATAQUE", "الهجوم"},
    {1430, "DEFENCE", "DÉFENSE", "ABWEHR", "DIFESA", "DEFENSA", "الدفاع"},
    {1431, "BALANCE", "ÉQUILIBRE", "BALANCE", "EQUILIBRIO", "EQUILIBRIO", "التوازن"},
    {1432, "STAMINA", "ENDURANCE", "AUSDAUER", "RESISTENZA", "RESISTENCIA", "التحمل"},
    {1433, "TOP SPEED", "VITESSE", "TEMPO", "VELOCITÀ", "VELOCIDAD", "السرعة"},
    {1434, "ACCELERATION", "ACCÉLÉRATION", "ANTRITT", "ACCELERAZIONE", "ACELERACIÓN", "التسارع"},
    {1435, "RESPONSE", "RÉACTIVITÉ", "REAKTION", "REATTIVITÀ", "REACCIÓN", "الاستجابة"},
    {1436, "AGILITY", "AGILITÉ", "BEWEGLICHKEIT", "AGILITÀ", "AGILIDAD", "الرشاقة"},
    {1437, "DRIBBLE ACCURACY", "PRÉCISION DRIBBLE", "DRIBBLING GENAU", "PRECISIONE DRIBBLING", "PRECISIÓN REGATE", "دقة المراوغة"},
    {1438, "DRIBBLE SPEED", "VITESSE DRIBBLE", "DRIBBLING TEMPO", "VELOCITÀ DRIBBLING", "VELOCIDAD REGATE", "سرعة المراوغة"},
    {1439, "SHORT PASS ACCURACY", "PRÉCISION PASSE COURTE", "KURZPASS GENAU", "PRECISIONE PASSAGGIO CORTO", "PRECISIÓN PASE CORTO", "دقة التمرير القصير"},
    {1440, "SHORT PASS SPEED", "VITESSE PASSE COURTE", "KURZPASS TEMPO", "VELOCITÀ PASSAGGIO CORTO", "VELOCIDAD PASE CORTO", "سرعة التمرير القصير"},
    {1441, "LONG PASS ACCURACY", "PRÉCISION PASSE LONGUE", "LANGPASS GENAU", "PRECISIONE LANCIO", "PRECISIÓN PASE LARGO", "دقة التمرير الطويل"},
    {1442, "LONG PASS SPEED", "VITESSE PASSE LONGUE", "LANGPASS TEMPO", "VELOCITÀ LANCIO", "VELOCIDAD PASE LARGO", "سرعة التمرير الطويل"},
    {1443, "SHOT ACCURACY", "PRÉCISION TIR", "SCHUSS GENAU", "PRECISIONE TIRO", "PRECISIÓN TIRO", "دقة التسديد"},
    {1444, "SHOT POWER", "PUISSANCE TIR", "SCHUSSKRAFT", "POTENZA TIRO", "POTENCIA TIRO", "قوة التسديد"},
    {1445, "SHOT TECHNIQUE", "TECHNIQUE TIR", "SCHUSSTECHNIK", "TECNICA TIRO", "TÉCNICA TIRO", "تقنية التسديد"},
    {1446, "FREE KICK ACCURACY", "PRÉCISION COUP FRANC", "FREISTOSS GENAU", "PRECISIONE PUNIZIONE", "PRECISIÓN FALTA", "دقة الركلات الحرة"},
    {1447, "SWERVE", "EFFET", "EFFET", "EFFETTO", "EFECTO", "الانحناء"},
    {1448, "GOALKEEPING", "GARDIEN", "TORWART", "PORTIERE", "PORTERO", "حراسة المرمى"},
    {1449, "JUMP", "DÉTENTE", "SPRUNGKRAFT", "ELEVAZIONE", "SALTO", "القفز"},
    {1450, "TEAMWORK", "JEU COLLECTIF", "TEAMGEIST", "GIOCO DI SQUADRA", "JUEGO EN EQUIPO", "العمل الجماعي"},
    {219, "DRIBBLING", "DRIBBLE", "DRIBBLING", "DRIBBLING", "REGATE", "المراوغة"},
    {220, "TACTICAL DRIBBLE", "DRIBBLE TACTIQUE", "TAKTISCHES DRIBBLING", "DRIBBLING TATTICO", "REGATE TÁCTICO", "مراوغة تكتيكية"},
    {221, "POSITIONING", "PLACEMENT", "STELLUNGSSPIEL", "POSIZIONAMENTO", "COLOCACIÓN", "التمركز"},
    {222, "REACTION", "RÉACTION", "REAKTION", "REAZIONE", "REACCIÓN", "رد الفعل"},
    {223, "PLAYMAKING", "ORGANISATION", "SPIELAUFBAU", "REGIA", "ORGANIZACIÓN", "صناعة اللعب"},
    {224, "PASSING", "PASSE", "PASSSPIEL", "PASSAGGIO", "PASE", "التمرير"},
    {225, "SCORING", "FINITION", "ABSCHLUSS", "FINALIZZAZIONE", "REMATE", "إنهاء الهجمات"},
    {226, "ONE ON ONE", "FACE À FACE", "EINS GEGEN EINS", "UNO CONTRO UNO", "MANO A MANO", "واحد لواحد"},
    {227, "TARGET MAN", "PIVOT", "ZIELSPIELER", "PUNTA DI PESO", "PIVOTE", "رأس حربة"},
    // The empty-team squad screen's commentary outside its two modes.
    {0, " ", " ", " ", " ", " ", " "},
    {1655, "SQUAD", "EFFECTIF", "KADER", "ROSA", "PLANTILLA", "التشكيلة الكاملة"},
    {1656, "Choose the player to transfer.", "Choisissez le joueur à transférer.", "Wähle den Spieler für den Transfer.", "Scegli il giocatore da trasferire.", "Elige el jugador que quieres traspasar.", "اختر اللاعب الذي تريد نقله."},
    // ---- After the match: statistics and ratings (26), rematch (50),
    // training (22), penalty question (35), game over (32).
    {1406, "MATCH STATISTICS", "STATISTIQUES DU MATCH", "SPIELSTATISTIK", "STATISTICHE", "ESTADÍSTICAS", "إحصائيات المباراة"},
    {156, "SHOTS (ON TARGET)", "TIRS (CADRÉS)", "SCHÜSSE (AUFS TOR)", "TIRI (IN PORTA)", "TIROS (A PUERTA)", "التسديدات"},
    {149, "CORNERS", "CORNERS", "ECKEN", "CALCI D'ANGOLO", "CÓRNERS", "الركنيات"},
    {158, "FREE KICKS", "COUPS FRANCS", "FREISTÖSSE", "CALCI DI PUNIZIONE", "TIROS LIBRES", "الضربات الحرة"},
    {159, "PENALTIES", "PÉNALTYS", "ELFMETER", "RIGORI", "PENALTIS", "ضربات الجزاء"},
    {160, "FOULS (OFFSIDES)", "FAUTES (HORS-JEU)", "FOULS (ABSEITS)", "FALLI (FUORIGIOCO)", "FALTAS (FUERA DE JUEGO)", "الأخطاء"},
    {157, "POSSESSION", "POSSESSION", "BALLBESITZ", "POSSESSO PALLA", "POSESIÓN", "الاستحواذ"},
    {1728, "PLAYER RATINGS", "NOTES DES JOUEURS", "SPIELERNOTEN", "PAGELLE", "VALORACIONES", "تقييم اللاعبين"},
    {1861, ".", ",", ",", ",", ",", "."},
    {1927, "TOUCH THE SCREEN TO GO ON", "TOUCHEZ L'ÉCRAN POUR CONTINUER", "ZUM FORTFAHREN TIPPEN", "TOCCA LO SCHERMO PER CONTINUARE", "TOCA LA PANTALLA PARA SEGUIR", "المس الشاشة للمتابعة"},
    {1916, "MATCH REPORT", "RAPPORT DU MATCH", "SPIELBERICHT", "RESOCONTO", "INFORME DEL PARTIDO", "تقرير المباراة"},
    {2386, "ONLINE LEAGUE", "LIGUE EN LIGNE", "ONLINE-LIGA", "LEGA ONLINE", "LIGA ONLINE", "الدوري عبر الإنترنت"},
    {2397, "REMATCH", "REVANCHE", "REVANCHE", "RIVINCITA", "REVANCHA", "مباراة العودة"},
    {2398, "LEAVE", "QUITTER", "VERLASSEN", "ESCI", "SALIR", "مغادرة"},
    {107, "ASK FOR A REMATCH", "DEMANDER LA REVANCHE", "REVANCHE FORDERN", "CHIEDI LA RIVINCITA", "PEDIR REVANCHA", "اطلب مباراة العودة"},
    {126, "TRAINING", "ENTRAÎNEMENT", "TRAINING", "ALLENAMENTO", "ENTRENAMIENTO", "التدريب"},
    {2411, "BASICS", "LES BASES", "GRUNDLAGEN", "FONDAMENTALI", "LO BÁSICO", "الأساسيات"},
    {2412, "ADVANCED", "AVANCÉ", "FORTGESCHRITTEN", "AVANZATO", "AVANZADO", "متقدم"},
    {2413, "FREE TRAINING", "ENTRAÎNEMENT LIBRE", "FREIES TRAINING", "ALLENAMENTO LIBERO", "ENTRENAMIENTO LIBRE", "تدريب حر"},
    {148, "PENALTY GAME", "TIRS AU BUT", "ELFMETERSCHIESSEN", "SFIDA AI RIGORI", "TANDA DE PENALTIS", "ركلات الترجيح"},
    {155, "PLAY AGAIN", "REJOUER", "NOCHMAL", "GIOCA ANCORA", "JUGAR OTRA VEZ", "العب مجددا"},
    {124, "LEAVE", "QUITTER", "VERLASSEN", "ESCI", "SALIR", "مغادرة"},
    {1335, "GAME OVER", "PARTIE TERMINÉE", "SPIEL VORBEI", "FINE DEL GIOCO", "FIN DEL JUEGO", "انتهت اللعبة"},
    // The match management screens: pause menu, line-up, set-piece taker,
    // strategy tabs and the end-the-match question.
    {2266, "RESUME", "REPRENDRE", "WEITER", "RIPRENDI", "CONTINUAR", "استئناف"},
    {2297, "OPTIONS", "OPTIONS", "OPTIONEN", "OPZIONI", "OPCIONES", "الخيارات"},
    {2268, "LINE-UP", "COMPOSITION", "AUFSTELLUNG", "FORMAZIONE", "ALINEACIÓN", "التشكيل"},
    {2271, "STRATEGY", "STRATÉGIE", "STRATEGIE", "STRATEGIA", "ESTRATEGIA", "الخطة"},
    {2272, "SET PIECES", "COUPS DE PIED ARRÊTÉS", "STANDARDS", "CALCI PIAZZATI", "BALÓN PARADO", "الكرات الثابتة"},
    {2270, "QUIT", "QUITTER", "BEENDEN", "ESCI", "SALIR", "خروج"},
    {2273, "QUIT TRAINING", "QUITTER L'ENTRAÎNEMENT", "TRAINING BEENDEN", "ESCI DALL'ALLENAMENTO", "SALIR DEL ENTRENAMIENTO", "إنهاء التدريب"},
    {2267, "TRAINING MENU", "MENU ENTRAÎNEMENT", "TRAININGSMENÜ", "MENU ALLENAMENTO", "MENÚ DE ENTRENAMIENTO", "قائمة التدريب"},
    {2296, "START MATCH", "COMMENCER LE MATCH", "SPIEL STARTEN", "INIZIA LA PARTITA", "EMPEZAR PARTIDO", "بدء المباراة"},
    {2334, "TRAINING", "ENTRAÎNEMENT", "TRAINING", "ALLENAMENTO", "ENTRENAMIENTO", "التدريب"},
    {1612, "SQUAD", "EFFECTIF", "KADER", "ROSA", "PLANTILLA", "التشكيلة"},
    {2424, "No more substitutions are allowed in this match.", "Plus aucun remplacement n'est autorisé dans ce match.", "In diesem Spiel sind keine Wechsel mehr erlaubt.", "Non sono consentite altre sostituzioni in questa partita.", "No se permiten más cambios en este partido.", "لا يسمح بمزيد من التبديلات في هذه المباراة."},
    {1704, "SET-PIECE TAKER", "TIREUR", "SCHÜTZE", "TIRATORE", "LANZADOR", "منفذ الكرات الثابتة"},
    {1928, "STRATEGY", "STRATÉGIE", "STRATEGIE", "STRATEGIA", "ESTRATEGIA", "الخطة"},
    {1729, "FORMATION", "FORMATION", "FORMATION", "MODULO", "FORMACIÓN", "التشكيلة"},
    {1931, "POSITIONS", "POSITIONS", "POSITIONEN", "POSIZIONI", "POSICIONES", "المراكز"},
    {153, "END MATCH", "FIN DU MATCH", "SPIEL BEENDEN", "FINE PARTITA", "TERMINAR PARTIDO", "إنهاء المباراة"},
    {259, "Do you want to end the match?", "Voulez-vous terminer le match ?", "Möchtest du das Spiel beenden?", "Vuoi terminare la partita?", "¿Quieres terminar el partido?", "هل تريد إنهاء المباراة؟"},
    // ---- Match-day results, competition results, season trophies and summary (screens 49, 122, 123, 119).
    {1401, "MATCH DAY RESULTS", "RÉSULTATS DE LA JOURNÉE", "SPIELTAGSERGEBNISSE", "RISULTATI DELLA GIORNATA", "RESULTADOS DE LA JORNADA", "نتائج الجولة"},
    {1917, "RESULTS", "RÉSULTATS", "ERGEBNISSE", "RISULTATI", "RESULTADOS", "النتائج"},
    {1618, "CHAMPIONS", "CHAMPIONS", "MEISTER", "CAMPIONI", "CAMPEONES", "الأبطال"},
    {2106, "OUT IN THE GROUP STAGE", "ÉLIMINÉ EN PHASE DE GROUPES", "AUS IN DER GRUPPENPHASE", "ELIMINATI AI GIRONI", "ELIMINADOS EN GRUPOS", "خروج من دور المجموعات"},
    {2107, "OUT IN THE ROUND OF", "ÉLIMINÉ AU TOUR DES", "AUS IN DER RUNDE DER", "ELIMINATI AL TURNO DEI", "ELIMINADOS EN RONDA DE", "خروج في دور"},
    {113, "POSITION", "CLASSEMENT", "PLATZ", "POSIZIONE", "POSICIÓN", "المركز"},
    {1566, "TABLE", "CLASSEMENT", "TABELLE", "CLASSIFICA", "CLASIFICACIÓN", "الترتيب"},
    {1919, "GROUP MATCHES", "MATCHS DE GROUPE", "GRUPPENSPIELE", "PARTITE DEL GIRONE", "PARTIDOS DE GRUPO", "مباريات المجموعة"},
    {2102, "KNOCKOUT MATCHES", "MATCHS À ÉLIMINATION", "K.-O.-SPIELE", "PARTITE A ELIMINAZIONE", "ELIMINATORIAS", "مباريات خروج المغلوب"},
    {94, "POS", "POS", "PL.", "POS", "POS", "م"},
    {87, "PTS", "PTS", "PKT", "PT", "PTS", "ن"},
    {88, "W", "G", "S", "V", "G", "ف"},
    {89, "D", "N", "U", "N", "E", "ت"},
    {90, "L", "P", "N", "P", "P", "خ"},
    {91, "GF", "BP", "T+", "GF", "GF", "له"},
    {92, "GA", "BC", "T-", "GS", "GC", "عليه"},
    {93, "GD", "DB", "TD", "DR", "DG", "فارق"},
    {1548, "SEASON TROPHIES", "TROPHÉES DE LA SAISON", "TROPHÄEN DER SAISON", "TROFEI DELLA STAGIONE", "TROFEOS DE LA TEMPORADA", "كؤوس الموسم"},
    {2085, "SEASON SUMMARY", "BILAN DE LA SAISON", "SAISONBILANZ", "RIEPILOGO STAGIONE", "RESUMEN DE TEMPORADA", "ملخص الموسم"},
    {115, "SEASON", "SAISON", "SAISON", "STAGIONE", "TEMPORADA", "الموسم"},
    {1999, "WIN RATE", "TAUX DE VICTOIRES", "SIEGQUOTE", "PERCENTUALE VITTORIE", "PORCENTAJE DE VICTORIAS", "نسبة الفوز"},
    {2374, "NONE", "AUCUN", "KEINER", "NESSUNO", "NINGUNO", "لا أحد"},
    {2120, "QUALIFIED", "QUALIFIÉ", "QUALIFIZIERT", "QUALIFICATO", "CLASIFICADO", "متأهل"},
};

// The loading screen's tips: texts 1734-1779 and 2627-2741 (161 ids) take
// these lines in turn.
const char* const kLoadingTips[] = {
    "Tip: a through ball behind the defence splits a high back line.",
    "Tip: sprinting tires your players; save it for the final third.",
    "Tip: switch play to the far wing when the middle is crowded.",
    "Tip: a slide tackle from behind is a sure card.",
    "Tip: hold the shot button longer for power, less for placement.",
    "Tip: crosses from the byline are harder to defend than early ones.",
    "Tip: press high against weak passers, sit deep against quick forwards.",
    "Tip: the keeper comes out for balls played into the box; lob him.",
    "Tip: tired players lose duels: use your substitutions.",
    "Tip: rain makes the ball skid; shoot low.",
    "Tip: on snow the ball slows quickly; pass firmly.",
    "Tip: a one-two gets you past a defender who follows the ball.",
    "Tip: at corners, aim for the near post when the keeper stays on his line.",
    "Tip: a long match gives the better team time: choose short matches against strong sides.",
    "Tip: the formation screen lets you swap starters with the bench.",
    "Tip: the strategy screen changes how deep your team defends.",
    "Tip: free kicks bend more with a side-on run-up.",
    "Tip: a player in poor form tires sooner.",
    "Tip: night matches are played under floodlights; the crowd is louder.",
    "Tip: shoot across the keeper; rebounds fall to your forwards.",
    "Tip: keep the ball when leading late; the clock is your friend.",
    "Tip: defenders who are beaten should not chase: drop back.",
    "Tip: headers from set pieces win many tight matches.",
    "Tip: wingers with pace beat full-backs on the outside.",
    "Tip: the penalty taker can change direction until the last step.",
    "Tip: in a shoot-out, the keeper guesses; place the ball high.",
    "Tip: your captain keeps calm players around him.",
    "Tip: change the player switch to manual in the settings for full control.",
    "Tip: difficulty changes how sharp the opponents read your passes.",
    "Tip: extra time comes only in matches that need a winner.",
    "Tip: a goal just before half-time hurts the other side most.",
    "Tip: play the ball wide to stretch a narrow defence.",
};
// First and last id, both included, so this block has 1779 - 1734 + 1 = 46 texts. It ends right
// before 1780, the heading of the stadium selection, so it cannot be extended upwards without
// running into ids that have rows in kTexts.
const int kFirstTipBlock[2] = {1734, 1779};
// Also inclusive: 2741 - 2627 + 1 = 115 texts, which with the 46 of the first block makes 161. The
// block starts above the nationalities, which end at 2504 + 73 = 2577, and stops one id short of
// the end of the table.
const int kSecondTipBlock[2] = {2627, 2741};

// The values serve as the first index of src and as the index of kCodes, and the loops run from 0
// to kLangCount, so kLangCount has to stay last. Arabic is the language that GenTexts tests for to
// choose the 16-bit path; a language added here takes the 8-bit path unless that test is changed.
// It also needs a column in TextRow and a case in RowText, without which it would show English.
enum { kEn, kFr, kDe, kIt, kSp, kAr, kLangCount };
// Goes into the name of each table and into the error lines, so the order must match the enum:
// index 3 is kIt and gives text\iPhone_euro_it.lang. The array is sized by kLangCount, so a code
// left out after the enum has grown would compile as a null pointer, and building the file name
// from it would be undefined behaviour.
const char* const kCodes[kLangCount] = {"en", "fr", "de", "it", "sp", "ar"};

// Gives the text of a row for one language and substitutes English for a null column. The result
// is not null as long as r.en is not, and GenTexts checks that before it calls this for a row. The
// pointer belongs to the row's literal and need not be freed.
const char* RowText(const TextRow& r, int lang)
{
    // Starting from null lets a language without a case below take the same path as a null column.
    // No separate branch is needed for English: with kEn nothing is assigned, and the return line
    // picks r.en.
    const char* t = nullptr;
    // The columns are picked by name and not by offset, so the order of the fields in TextRow and
    // the order of the enum are free to differ. Exchanging two fields in the struct alone would
    // not upset this switch, though it would change the meaning of each positional row in kTexts.
    switch (lang) {
    case kFr: t = r.fr; break;
    case kDe: t = r.de; break;
    case kIt: t = r.it; break;
    case kSp: t = r.sp; break;
    // A null here sends the English text into the Arabic table. Row 1677 does so: src[kAr][1677]
    // becomes SELECT TEAMS, which then goes through ArabicToGlyphCodes like a real Arabic text and
    // has to convert without an error.
    case kAr: t = r.ar; break;
    // Reached for kEn, and for a value outside the enum, which would thus give English rather than
    // read past the row.
    default: break;
    }
    // Only null means "use English". An empty literal "" is a valid pointer and is returned as it
    // is; for the 8-bit languages GenTexts then stops with "empty text". To leave a line blank,
    // write " " as row 1808 does. With row 1481, kFr gives CLASSIC because fr is null, and kDe
    // gives KLASSIK.
    return t ? t : r.en;
}

// The bitmap font decodes a byte from 0xC0 followed by one from 0x80..0xBF as
// UTF-8; such pairs would not show as the two Latin-1 characters written.
bool ReadsAsUtf8(const std::string& s)
{
    // Looks at overlapping pairs, moving one byte at a time, so a pair at an odd position is found
    // too. The bound is written as i + 1 < size because size() is unsigned: size() - 1 would wrap
    // round to a huge value for an empty string. Strings of zero or one byte have no pair and skip
    // the loop.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        // The cast matters where char is signed. É is byte 0xC9, which would read as -55 there,
        // and the comparison with 0xC0 (192) below could not be true for it. As an unsigned char
        // it is 201.
        unsigned char a = static_cast<unsigned char>(s[i]);
        // Safe to read because the loop condition keeps i + 1 inside the string. Masked with 0xC0
        // below, the byte keeps its two top bits, and the pattern 10 marks the range 0x80 to 0xBF.
        unsigned char b = static_cast<unsigned char>(s[i + 1]);
        // Examples in Latin-1: "É°" is 0xC9 0xB0, so a passes, 0xB0 & 0xC0 is 0x80, and the text
        // is rejected. "ÉÉ" is 0xC9 0xC9, and 0xC9 & 0xC0 is 0xC0, so two accented letters in a
        // row are fine. "°C" is 0xB0 0x43 and fails the first test already, because 0xB0 is below
        // 0xC0. An accented letter before a blank, a plain letter or ASCII punctuation is harmless
        // as well.
        if (a >= 0xC0 && (b & 0xC0) == 0x80)
            return true;
    }
    // No pair matched, so the font takes each byte of the text as one character, which is what the
    // 8-bit tables count on.
    return false;
}

// Whether the bitmap fonts draw a byte with a glyph of its own (or as the
// blank); every other byte shows as the fonts' unknown-character frame.
bool HasSpriteGlyph(unsigned char c)
{
    // The common characters are settled first. The blank belongs here because it is drawn as a gap
    // and not as the frame; the credits between the headings consist of nothing else. The range
    // tests rely on letters and digits having consecutive codes, as they do in ASCII.
    if (c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // The test for zero is needed because strchr also finds the terminating zero of the list, so a
    // NUL byte would otherwise count as printable. The list has the ASCII punctuation except "<"
    // and the backquote. Control codes are not in it either, so a line break or tab in a text
    // gives false here and stops the step. After this line only bytes from 0x80 up are left.
    if (c < 0x80)
        return c != 0 && std::strchr(",.;!?-/>\"'%#*=@():+&$[]{}^_\\|~", c) != nullptr;
    // Handles the high bytes that stand alone; those that form runs are tested as ranges after the
    // switch. The set has to agree with the glyphs the fonts really contain. A byte listed here
    // without a glyph would get through the check and show as the frame in the game.
    switch (c) {
    // Of these, 0xA1 is the Latin-1 inverted exclamation mark that the Spanish texts open with, as
    // in row 195. The other codes of this line are accepted whether or not a present text uses
    // them.
    case 0x80: case 0x95: case 0xA1: case 0xA3: case 0xA5: case 0xA8: case 0xA9:
    // 0xB0 is the degree sign of row 2422, 0xBF the inverted question mark of the Spanish
    // questions such as row 1367, and 0xDF the German sharp s. The last one is listed singly
    // because its neighbours 0xDD, 0xDE and 0xE5 are not accepted, while 0xE0 to 0xE4 are covered
    // by a range below.
    case 0xAA: case 0xAB: case 0xB0: case 0xBA: case 0xBF: case 0xDF:
        return true;
    // Not a rejection yet: the accented letters from 0xC0 up leave the switch here and are judged
    // by the ranges that follow. Bytes from 0x80 to 0xBF that have no case match none of those
    // ranges and end up false.
    default:
        break;
    }
    // The ranges cover the accented letters and leave holes at 0xD0, 0xD7, 0xD8, 0xDD, 0xDE, 0xE5,
    // 0xF0, 0xF7, 0xF8 and 0xFD to 0xFF. In Latin-1 these include Ø, å, ø and ý, so a name spelt
    // with one of them cannot be used, although Å (0xC5) can. Ñ (0xD1) and ñ (0xF1) lie just
    // behind two of the holes and are accepted. Both cases have to be tried when a new letter is
    // wanted.
    return (c >= 0xC0 && c <= 0xCF) || (c >= 0xD1 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDC) ||
           (c >= 0xE0 && c <= 0xE4) || (c >= 0xE6 && c <= 0xEF) || (c >= 0xF1 && c <= 0xF6) ||
           (c >= 0xF9 && c <= 0xFC);
}

// Reports an error and returns false, so that a check can print and leave in one statement: return
// Fail(...). lang is a code from kCodes; the checks on kTexts itself pass "en", since one row
// serves each language. id is the text at fault, or -1 when packing a whole table failed and no
// single text can be named.
bool Fail(const char* lang, int id, const std::string& why)
{
    // A missing text in the French table, for example, would print "gendata texts: fr text 1677:
    // empty text". The reason is passed as an argument and not as the format string, because it
    // can hold text from the converters, where a "%" would otherwise be taken as a conversion.
    std::fprintf(stderr, "gendata texts: %s text %d: %s\n", lang, id, why.c_str());
    // The value is fixed, which makes the result of Fail the failure result of GenTexts. Calling
    // Fail without returning its value would print the message and carry on with the bad text.
    return false;
}

// The build step: fills src for the six languages, checks the rows, then converts and stores one
// table per language. It stops at the first problem, so one run reports one error. Tables are
// added as they are finished, in the order of the enum: if German fails, English and French are
// already in ctx.res and the three others are not. The caller has to go by the return value and
// not by what the container holds.
bool GenTexts(gendata::GenContext& ctx)
{
    // Source strings by language and identifier, placeholders first.
    std::vector<std::vector<std::string>> src(kLangCount, std::vector<std::string>(kTextCount));
    // Each slot gets a non-empty text before anything else is written, from "TEXT 0" to "TEXT
    // 2742". Identifiers that no later layer touches therefore pass the empty check and show their
    // own number on screen, which tells at once which id a screen asks for. This has to stay the
    // first layer, since it would wipe whatever had been written before it.
    for (int lang = 0; lang < kLangCount; ++lang)
        for (int id = 0; id < kTextCount; ++id)
            src[lang][id] = "TEXT " + std::to_string(id);
    // The credits the about screen scrolls through: ids without a text of
    // their own are blank lines.
    for (int lang = 0; lang < kLangCount; ++lang)
        for (int id = kFirstCreditId; id <= kLastCreditId; ++id)
            if (id != kVersionTextId)
                src[lang][id] = " ";
    // One list serves the six languages and is copied into each. It is indexed by team id and must
    // have at least kDbTeamCount entries, and at least 74 for the nationalities, because
    // operator[] on a vector does not check the index. The first 74 entries have to be the
    // national teams in the order of the players' nation numbers: nation 5 reads teamNames[5], so
    // texts 501 and 2509 are the same.
    const std::vector<std::string>& teamNames = gendata::TeamNames();
    // Runs parallel to teamNames: entry n of both lists belongs to team n. It needs at least
    // kDbTeamCount entries too, since the loop below reads both lists with the same index.
    const std::vector<std::string>& teamAbbrs = gendata::TeamAbbreviations();
    // Comes before the rows of kTexts so that single teams can still be overridden. Rows 665 and
    // 666 do this for teams 169 and 170, whose entries from the list are replaced in each
    // language. The lists themselves are not changed, so the nationality loop below still reads
    // the names as supplied.
    for (int lang = 0; lang < kLangCount; ++lang)
        for (int team = 0; team < gendata::kDbTeamCount; ++team) {
            // The names meet the same requirements as the texts in kTexts: they may not be empty,
            // and in the five 8-bit tables each character needs a font glyph. A bad name shows up
            // later as an error with its text id; subtract 496 to find the team, so an error on
            // text 600 is about team 104.
            src[lang][kTeamNameTextId + team] = teamNames[team];
            // Here an error id minus 905 gives the team: text 1000 is team 95. Since this loop
            // runs once per language, a name or abbreviation changed in the source list changes in
            // the six tables together.
            src[lang][kTeamAbbrTextId + team] = teamAbbrs[team];
        }
    // Nationalities (text 2504 + a player's nation, the national team id).
    for (int lang = 0; lang < kLangCount; ++lang)
        for (int nation = 0; nation < kNationalTeamCount; ++nation)
            src[lang][kNationalityTextId + nation] = teamNames[nation];

    // The tips, one of kLoadingTips per id in turn (rows of kTexts can
    // still give an id its own text).
    {
        // The number of lines comes from the array itself, at present 32, so a tip can be added or
        // removed without touching anything else. Doing so does shift which id gets which tip from
        // that point on, because the ids are dealt out by remainder.
        const int tipCount = (int)(sizeof kLoadingTips / sizeof kLoadingTips[0]);
        // Counts across both blocks and is not reset between them, so the second block goes on
        // where the first one stopped. After the 46 ids of the first block, next is 46, and 46 %
        // 32 = 14. Text 2627 thus gets the fifteenth line, about the formation screen, and not the
        // first one again.
        int next = 0;
        // The braces make a list of two pointers, one to each pair of bounds, so one loop body
        // serves both blocks. next grows with the id and not with the language: a given id has the
        // same tip in the six tables, in English. Within the first block text 1766 (1734 + 32)
        // starts the list anew, and the last id, 2741, has next at 160 and gets the first line
        // once more.
        for (const int* block : {kFirstTipBlock, kSecondTipBlock})
            for (int id = block[0]; id <= block[1]; ++id, ++next)
                for (int lang = 0; lang < kLangCount; ++lang)
                    src[lang][id] = kLoadingTips[next % tipCount];
    }
    // Remembers which ids a row of kTexts has used. It records rows only, not the layers written
    // above, because replacing a placeholder, a blank credit, a team name or a tip is intended,
    // while two rows with the same id are a mistake.
    std::vector<bool> seen(kTextCount, false);
    // The last layer. It must follow the others, or the blank credits would wipe the headings such
    // as 266 and the team loop would put its own names back over 665 and 666. A bad row is
    // reported before any table is converted or added, so an error in kTexts leaves ctx.res as it
    // was.
    for (const TextRow& r : kTexts) {
        // The range has to be tested before the id is used as an index into seen and src, both of
        // which have kTextCount entries: 2742 is the last valid id, and 2743 or -1 stops here. The
        // id is still printed in the message, which is harmless. A null English text is refused
        // because RowText would hand it on as its fallback, and a std::string must not be assigned
        // from null.
        if (r.id < 0 || r.id >= kTextCount || !r.en)
            return Fail("en", r.id, "identifier out of range or no English text");
        // Without this the later of two rows would silently win, and which text appears would
        // depend on the order of the table. The table is grouped by screen and not sorted, so such
        // a repeat is hard to spot by eye. A text shared by two screens has one row, in either
        // group.
        if (seen[r.id])
            return Fail("en", r.id, "listed twice");
        // Set only after the test above; the other way round, each row would find its own mark and
        // be reported as listed twice.
        seen[r.id] = true;
        // Copies the row into the six arrays. A null column overwrites too, with the English text,
        // so no placeholder or team name survives for an id that has a row: after row 665, whose
        // middle columns are null, text 665 is Barcelona in the five 8-bit tables.
        for (int lang = 0; lang < kLangCount; ++lang)
            src[lang][r.id] = RowText(r, lang);
    }

    // From here src is only read. Each pass turns one language into a finished table; the passes
    // share nothing but src and ctx, so a table does not depend on the ones before it, except that
    // it is not reached if one of them failed.
    for (int lang = 0; lang < kLangCount; ++lang) {
        // Declared inside the loop so that each language starts with an empty buffer. Its contents
        // are moved out at the end of the pass, and a buffer shared between passes would be left
        // in an unspecified state by that move.
        std::vector<uint8_t> image;
        // Filled by the converters and builders, and read here only after one of them has returned
        // false. The checks made in this function pass their own wording to Fail and leave err
        // alone.
        std::string err;
        // Splits by font type: the five Latin languages end as one byte per character, Arabic as
        // 16-bit glyph codes. The checks for byte pairs and glyphs concern the 8-bit bitmap fonts
        // and so belong to this branch alone. Both branches leave their packed table in image.
        if (lang != kAr) {
            // Sized in full beforehand so that each result can be written to its own index, which
            // keeps position and text id the same in the packed table. It starts with empty
            // strings; if the loop below gets to its end, none of them is left empty in src and
            // each has been converted.
            std::vector<std::string> texts(kTextCount);
            // The checks build on each other: the source must not be empty, it must convert, and
            // only the converted bytes can be judged against the font. They apply to each text
            // whatever its origin, so team names and tips are examined just like the rows of
            // kTexts.
            for (int id = 0; id < kTextCount; ++id) {
                // This is why unused credit lines hold one blank and not nothing. Since the
                // placeholders fill each slot, an empty string can only come from an empty literal
                // in kTexts or in the tips, or from an empty team name or abbreviation.
                if (src[lang][id].empty())
                    return Fail(kCodes[lang], id, "empty text");
                // Turns the UTF-8 source into font bytes: É, which is 0xC3 0x89 in the source,
                // becomes the single byte 0xC9. A character with no code in the font's set has to
                // be changed in the source text; the reason in err is printed along with the
                // language and the id.
                if (!tools::Utf8ToFontBytes(src[lang][id], &texts[id], &err))
                    return Fail(kCodes[lang], id, err);
                // Has to look at the converted bytes. In the source an É is itself a lead byte
                // followed by a continuation byte, so the test on src would reject each accented
                // text. After conversion a hit means two separate characters that happen to look
                // like UTF-8, which the font would merge into one. Putting a blank between them or
                // rewording the text cures it.
                if (ReadsAsUtf8(texts[id]))
                    return Fail(kCodes[lang], id, "byte pair the font would read as UTF-8");
                // Also done on the converted text, where one byte is one character. In the source,
                // the second byte of É is 0x89, which has no glyph of its own and would be
                // refused. One unprintable character is enough to stop the build, so a text that
                // would show the unknown-character frame does not get into the tables.
                for (char c : texts[id])
                    if (!HasSpriteGlyph(static_cast<unsigned char>(c)))
                        return Fail(kCodes[lang], id, "character without a font glyph");
            }
            // Taken after the loop, so the text is converted and its positions count font bytes,
            // the same units in which the game addresses the characters it overwrites. In the
            // UTF-8 source an accented letter ahead of the digits would have moved them by one.
            const std::string& v = texts[kVersionTextId];
            // The length is tested first so that v[6] is not read past the end, and 8 is the least
            // that makes position 7 exist as well. In "V 0.0.0 TOLVANE 2011" positions 2, 4 and 6
            // are the three zeros and 7 is the blank behind them. If the row were dropped, the
            // placeholder "TEXT 261" would be just long enough, but its position 2 is an X, so the
            // check still catches it.
            if (v.size() < 8 || v[2] < '0' || v[2] > '9' || v[4] < '0' || v[4] > '9' || v[6] < '0' || v[6] > '9')
                return Fail(kCodes[lang], kVersionTextId, "version line needs digits at 2, 4 and 6");
            // Packs the 2743 byte strings into one table in image. The language has passed the
            // checks on its single texts by now, so an error here is about the table as a whole
            // and is reported with -1 in place of an id.
            if (!tools::BuildLang8(texts, &image, &err))
                return Fail(kCodes[lang], -1, err);
        } else {
            // One list of 16-bit codes per text, again with the text id as the index. The bytes of
            // the 8-bit fonts play no part here, so neither ReadsAsUtf8 nor HasSpriteGlyph is
            // applied; whether a character can be shown is left to the converter's result.
            std::vector<std::vector<uint16_t>> texts(kTextCount);
            // Goes over the same 2743 ids as the 8-bit branch, so the tables have equal counts and
            // an id means the same text in each language. Besides Arabic, this includes many
            // English strings: placeholders, tips, team names and rows with a null last column.
            for (int id = 0; id < kTextCount; ++id) {
                // The source is passed in reading order with base letters and comes back as glyph
                // codes, so the number of codes need not equal the number of letters typed. That
                // is why lengths in this branch are measured on texts[id] and not on src.
                if (!tools::ArabicToGlyphCodes(src[lang][id], &texts[id], &err))
                    return Fail(kCodes[lang], id, err);
                // Tested on the result, not on the source as in the other branch, so it also
                // catches a text that had characters but came out of the converter without a
                // single code. A blank line still needs at least one code, which the " " of the
                // credits is there to supply.
                if (texts[id].empty())
                    return Fail(kCodes[lang], id, "empty text");
            }
            // The language screen copies these into buffers of 20 units.
            for (int id = 245; id <= 248; ++id)
                if (texts[id].size() > 19)
                    return Fail(kCodes[lang], id, "language name longer than 19 glyphs");
            // By now each text has at least one code and the language names 245 to 248 have at
            // most 19, which leaves one unit free in a buffer of 20. The packed table goes into
            // the same image variable as in the 8-bit branch, so the code that stores it does not
            // need to know which form it holds. A failure has no single text to blame and reports
            // -1.
            if (!tools::BuildLang16(texts, &image, &err))
                return Fail(kCodes[lang], -1, err);
        }
        // The leading std::string makes the "+" join text; between a literal and a char pointer it
        // would not compile. The double backslash in the source is a single one in the stored
        // name, so English becomes text\iPhone_euro_en.lang. The name is the link to the code that
        // loads the tables, so prefix and codes have to stay as they are. Moving image hands over
        // its buffer without a copy, and it is not used again in this pass.
        ctx.res.Add(std::string("text\\iPhone_euro_") + kCodes[lang] + ".lang", std::move(image));
    }
    // Reached only when the six tables have been converted, checked and added. Each failure above
    // leaves through Fail with false.
    return true;
}

// Hooks the step in: the constructor of this object receives the name and the function while the
// program's static objects are being initialised. GenTexts sits in the unnamed namespace and is
// not called here, so this line is its only way out of the file. For the same reason the object
// must be part of the link. In a static library the linker may leave out an object file that
// nothing refers to, and the step would then be absent without any error.
gendata::StepRegistrar reg("texts", 100, GenTexts);

}  // namespace
