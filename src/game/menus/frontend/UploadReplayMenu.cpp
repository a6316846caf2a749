/*
 * Collects the account data and video texts, then sends them and the replay bytes through the
 * online manager's video stage. m_uploadStage drives everything: config wait, form, info sent,
 * data sent, result. Update pumps the online manager and moves forward when a request ends without
 * error, GoNext starts the upload or leaves the result page, and DrawItems moves to the result as
 * soon as it sees an error. The on-screen keyboard's flags are statics of the name entry screen,
 * so they are reset on entry and must agree with the touch list in use.
 */
#include "src/game/menus/frontend/UploadReplayMenu.h"

#include <cstdio>
#include <cstring>

#include "src/Online/OnlineManager.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/ReplayRecord.h"
#include "src/system/StringInGame.h"

// Label text of each box, in box order: account, password, title, description.
const int CUploadReplayMenu::kInfo[kBoxCount] = {2237, 2238, 2239, 2240};

namespace {

using Keyboard = CTransferRenPlayerMenu;

enum { kTitleText = 2241, kWaitText = 2020, kUploadingText = 2242, kDoneText = 2243, kNoConfigText = 2049 };
enum { kPresetTitleText = 74, kPresetDescriptionText = 2245 };
enum : unsigned { kBorder = 0xFF533D85, kFieldColour = 0xFF00F6FF };
enum { kBoxX = 101, kBoxY = 63, kBoxW = 296, kBoxH = 36 };

// Preset texts of the languages drawn with their own glyph sets.
const char* const kInfoCJKValue[CUploadReplayMenu::kBoxCount] = {"", "", "Tolvane 2011", "Tolvane 2011 Replay Video"};

bool UsesCJKPresets(int language) { return language == 5 || language == 6 || language == 14 || language == 16; }

}  // namespace

// The boxes are created in OnEnter and destroyed in OnExit, so GetBox returns null outside that
// span and its users test for it.
CUploadReplayMenu::CUploadReplayMenu(CMenuFactory* factory)
    : CMenu(factory), m_uploadStage(kStageConfig), m_activeBox(0), m_activePair(0), m_inputPos{}
{
}

// Defined here because the header merely declares CCustomEditBox, and unique_ptr needs the
// complete type to delete it.
CUploadReplayMenu::~CUploadReplayMenu() = default;

int CUploadReplayMenu::AdvanceMarquee(int offset, int textWidth, int fieldWidth)
{
    if (textWidth <= fieldWidth)
        return 0;
    // For a text of width 500 in a 440 pixel field the offset runs from 0 to 700; the next step
    // would be 701, so it restarts at 0.
    return offset + 1 > textWidth + 200 ? 0 : offset + 1;
}

int CUploadReplayMenu::ResultTextId(int errorCode)
{
    switch (errorCode) {
    case 0: return kDoneText;
    case 71: return 2054;
    case 73: return 2047;
    case 74: return 2048;
    case 76: return 2050;
    // Update's own code 75 for a missing replay ends up here too, so it shares the general failure
    // text.
    default: return 1511;  // 72, 75 and everything else
    }
}

// Looked up at each use rather than stored, since the stage is added only after the config stage
// has finished. Callers test the result for null.
COnlineStageYoutube* CUploadReplayMenu::VideoStage() const
{
    return static_cast<COnlineStageYoutube*>(COnlineManager::GetStage(ONLINE_STAGE_YOUTUBE));
}

void CUploadReplayMenu::OnEnter()
{
    CMenu::OnEnter();
    // These statics outlive the menu and belong to the name entry screen, so values left from
    // earlier use would otherwise show up here.
    Keyboard::m_isShowVirtualKeyboard = false;
    Keyboard::m_isSym = false;
    Keyboard::m_isUpperCase = false;
    m_bShowBack = true;
    m_bShowNext = true;
    m_nCursor = -1;
    m_bSwallowClick = false;
    m_uploadStage = kStageConfig;
    m_nTouchVariant = kListForm;
    m_activeBox = 0;
    m_activePair = 0;
    const int language = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    for (int i = 0; i < kBoxCount; ++i) {
        // All four boxes get the same rectangle, because DrawField works out the row positions
        // itself.
        m_boxes[i] = std::make_unique<CCustomEditBox>(kBoxX, kBoxY, kBoxW, kBoxH, true);
        m_boxes[i]->SetTextLengthMax(kBoxMax);
        // Box 1 is the password; OnExit wipes that same index, so the two must change together.
        m_boxes[i]->m_bPassword = i == 1;
        m_inputPos[i] = 0;
        const char* preset = "";
        if (UsesCJKPresets(language))
            preset = kInfoCJKValue[i];
        else if (i == 2)
            preset = StringInGame::GetText(kPresetTitleText);
        else if (i == 3)
            preset = StringInGame::GetText(kPresetDescriptionText);
        // 48 characters plus the terminator; a longer preset is cut to fit.
        char text[kBoxMax + 1];
        CopyBoundedText(text, sizeof text, preset ? preset : "", kBoxMax);
        m_boxes[i]->SetValue(text);
    }
    // Paired with Destory in OnExit. Update polls the config stage from the next frame on.
    COnlineManager::Create();
}

void CUploadReplayMenu::OnExit()
{
    // The manager goes down before the boxes whose strings GoNext handed to the video stage.
    COnlineManager::Destory();
    // The password is not kept once the screen is left.
    if (m_boxes[1]) {
        // The box is destroyed right afterwards, so plain writes could be dropped by the optimiser
        // as dead; the volatile pointer keeps them.
        volatile char* p = m_boxes[1]->m_szValue;
        for (size_t i = 0; i < sizeof m_boxes[1]->m_szValue; ++i)
            p[i] = 0;
    }
    for (auto& box : m_boxes)
        box.reset();
    Keyboard::m_isShowVirtualKeyboard = false;
}

void CUploadReplayMenu::Update()
{
    COnlineManager::Update();
    if (m_uploadStage == kStageConfig) {
        if (COnlineManager::IsBusy(ONLINE_STAGE_CONFIG)) {
            m_nTouchVariant = kListForm;
        } else {
            // The video stage is queued once the config stage is no longer busy. The form takes no
            // input until that stage is idle as well.
            COnlineManager::Add(ONLINE_STAGE_YOUTUBE);
            m_uploadStage = kStageForm;
        }
        return;
    }
    COnlineStageYoutube* video = VideoStage();
    const bool idle = video && !COnlineManager::IsBusy(ONLINE_STAGE_YOUTUBE);
    // The base update is held back while the video stage is busy or a control is in edit mode, so
    // the menu does not react to input then.
    if (m_uploadStage == kStageForm && idle && !CCustomControl::s_bIsEditMode) {
        CMenu::Update();
        return;
    }
    // The upload moves one step per finished request: info sent, then the replay bytes, then the
    // result. A non-zero error code stops it here, and DrawItems turns it into the result page.
    if (idle && video->GetErrorCode() == 0) {
        if (m_uploadStage == kStageInfoSent) {
            CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
            CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
            _ReplayInHalfMatch* replay = presenter ? presenter->GetHighlight(0) : nullptr;
            if (replay) {
                // sizeof gives the size of the whole buffer because m_Bytes is an array; with a
                // pointer it would give the pointer's size.
                video->AddVideoData(replay->m_Bytes, (int)sizeof replay->m_Bytes);
            } else {
                // No replay buffer: report it as an upload failure.
                video->SetErrorCode(75);
            }
            m_uploadStage = kStageDataSent;
        } else if (m_uploadStage == kStageDataSent) {
            m_uploadStage = kStageResult;
        }
    }
    // During the two sending stages the base update is not called, so the user cannot confirm or
    // leave halfway.
    if (m_uploadStage == kStageResult)
        CMenu::Update();
}

void CUploadReplayMenu::ShowKeyboard(bool show)
{
    // The touch list has to change with the keyboard, or taps would be matched against the
    // rectangles of the other layout. Opening starts on the letters page but keeps the upper-case
    // setting.
    Keyboard::m_isShowVirtualKeyboard = show;
    if (show) {
        Keyboard::m_isSym = false;
        m_nTouchVariant = kListLetters;
        m_bShowBack = false;
        m_bShowNext = false;
    } else {
        m_nTouchVariant = kListForm;
        m_bShowBack = true;
        m_bShowNext = true;
        // The cursor may still hold a key number, which the form would read as a field.
        m_nCursor = -1;
    }
}

void CUploadReplayMenu::StartClickEffect()
{
    // OnItemMoveDown has already acted on this press. The flag is used up here, so the following
    // click works normally again.
    if (m_bSwallowClick) {
        m_bSwallowClick = false;
        m_nPendingAction = kPendingNone;
        return;
    }
    CMenu::StartClickEffect();
}

void CUploadReplayMenu::OnItemMoveDown()
{
    m_bSwallowClick = true;
    if (Keyboard::m_isShowVirtualKeyboard) {
        // The touch handling left the key's id minus one in the cursor.
        PressKey(m_nCursor + 1);
        m_nCursor = -1;
        return;
    }
    // The cursor is one below the box number, so -1 to 2 select boxes 0 to 3 and -1 is a valid
    // choice here.
    if (m_nCursor < -1 || m_nCursor > 2)
        return;
    m_activeBox = m_nCursor + 1;
    // Boxes 0 and 1 form pair 0, boxes 2 and 3 pair 1; the keyboard view shows one pair at a time.
    m_activePair = m_activeBox / 2;
    for (int i = 0; i < kBoxCount; ++i)
        if (m_boxes[i])
            m_boxes[i]->SetActive(i == m_activeBox);
    // On the result page a tap may change the active box, but it must not open the keyboard.
    if (m_uploadStage != kStageResult)
        ShowKeyboard(true);
    // The next tap on the same field acts again.
    m_nCursor = -1;
}

void CUploadReplayMenu::PressKey(int id)
{
    switch (id) {
    case Keyboard::kKeyHide:
    case Keyboard::kKeyHideToo:
        ShowKeyboard(false);
        break;
    case Keyboard::kKeySwitch:
        Keyboard::m_isSym = !Keyboard::m_isSym;
        // The new list must match the page just selected, because the same key positions give
        // other characters there.
        m_nTouchVariant = Keyboard::m_isSym ? kListSymbols : kListLetters;
        break;
    case Keyboard::kKeyDelete:
        OnRenameBackspace();
        break;
    case Keyboard::kKeyShift:
        // Shift is ignored on the symbol page, so the case chosen for the letters is unchanged on
        // return.
        if (!Keyboard::m_isSym)
            Keyboard::m_isUpperCase = !Keyboard::m_isUpperCase;
        break;
    default:
        // Ids without a character give 0 and are ignored.
        if (char c = Keyboard::KeyChar(id, Keyboard::m_isSym))
            OnRename(c);
        break;
    }
}

const char* CUploadReplayMenu::GetValue()
{
    CCustomEditBox* box = GetBox(m_activeBox);
    return box ? box->GetValue() : "";
}

void CUploadReplayMenu::OnRename(char c)
{
    CCustomEditBox* box = GetBox(m_activeBox);
    if (box)
        box->AppendChar(KeyboardCase(c, Keyboard::m_isUpperCase, Keyboard::m_isSym), kBoxMax);
}

void CUploadReplayMenu::OnRenameBackspace()
{
    CCustomEditBox* box = GetBox(m_activeBox);
    if (box)
        box->EraseLast(kBoxMax);
}

void CUploadReplayMenu::OnRename(const char* text)
{
    CCustomEditBox* box = GetBox(m_activeBox);
    if (!box)
        return;
    // Null is taken as an empty text and longer input is cut to 48 characters. The new text
    // replaces the box's content, unlike the single-character version, which appends.
    char cut[kBoxMax + 1];
    CopyBoundedText(cut, sizeof cut, text ? text : "", kBoxMax);
    box->SetValue(cut);
}

void CUploadReplayMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    COnlineStageYoutube* video = VideoStage();
    if (m_uploadStage == kStageForm) {
        // Confirming does nothing until the video stage is idle and the keyboard is closed.
        if (!video || COnlineManager::IsBusy(ONLINE_STAGE_YOUTUBE) || Keyboard::m_isShowVirtualKeyboard)
            return;
        m_nPendingAction = kPendingNone;
        const char* account = m_boxes[0] ? m_boxes[0]->GetValue() : "";
        const char* password = m_boxes[1] ? m_boxes[1]->GetValue() : "";
        // Missing input is reported through the stage's error code, so it uses the same result
        // page as an upload error. The account is tested first, so with both fields empty the user
        // reads about the account.
        if (!account[0]) {
            video->SetErrorCode(kErrorNoAccount);
            m_uploadStage = kStageResult;
        } else if (!password[0]) {
            video->SetErrorCode(kErrorNoPassword);
            m_uploadStage = kStageResult;
        } else {
            // From here Update takes over: once this request is done without error it sends the
            // replay bytes.
            m_uploadStage = kStageInfoSent;
            video->AddVideoInfo(account, password, m_boxes[2] ? m_boxes[2]->GetValue() : "",
                                m_boxes[3] ? m_boxes[3]->GetValue() : "", false, true, nullptr);
        }
    } else if (m_uploadStage == kStageResult) {
        if (!video || video->GetErrorCode() == 0) {
            if (f)
                f->ChangeMenu(kReplayList);
        } else {
            // The error has to be reset before returning to the form, otherwise the next draw
            // would jump straight back to the result. The boxes are untouched, so the user
            // corrects the earlier input.
            video->ResetErrorCode();
            m_uploadStage = kStageForm;
            m_nPendingAction = kPendingNone;
        }
    }
}

void CUploadReplayMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kReplayList);
}

void CUploadReplayMenu::DrawRSSFeed(CGraphics* g)
{
    if (!Keyboard::m_isShowVirtualKeyboard)
        CMenu::DrawRSSFeed(g);
}

void CUploadReplayMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    // The form's labels lie over the pitch's bright green below the stands:
    // a dark plate inside the frame keeps them readable.
    g->m_color = 0xC0000000;
    g->FillRect(111, 61, 643, 369);
    g->m_color = kBorder;
    g->DrawRect(110, 60, 644, 370);
    g->m_color = 0xFFFFFFFF;
}

void CUploadReplayMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

// box selects the text and place the row. They differ in the keyboard view, where boxes 2 and 3
// occupy rows 0 and 1.
void CUploadReplayMenu::DrawField(CGraphics* g, int box, int place, int clipX, int clipW)
{
    CFont* f = Font(3);
    CCustomEditBox* b = GetBox(box);
    if (!f || !b)
        return;
    char text[CCustomEditBox::kValueMax + 2];
    CopyBoundedText(text, sizeof text, b->GetText(), CCustomEditBox::kValueMax);
    f->UpdateStringSize(text, false);
    const int width = f->GetMeasuredWidth();
    // The offset advances while drawing, so the speed follows the number of draws; a second call
    // per frame would double it.
    m_inputPos[box] = AdvanceMarquee(m_inputPos[box], width, clipW);
    // A long text enters 200 pixels right of the field's left edge and runs out on the left. With
    // clipX 184 and width 500, x goes from 384 down to -316, where the text's end reaches 184.
    const int x = width > clipW ? clipX + 200 - m_inputPos[box] : clipX;
    f->SetFontColor(5);
    g->m_color = kFieldColour;
    g->SetClip(clipX, 112 + 70 * place, clipW, 40);
    f->DrawString(g, text, x, 127 + 70 * place, 4);
    // The clip and the colour belong to the shared graphics object, so both are restored for
    // whatever is drawn next.
    g->ResetClip();
    g->m_color = 0xFFFFFFFF;
}

// Besides drawing, this sets the back and next buttons for the current stage and can move the
// stage to the result.
void CUploadReplayMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    CFont* f = Font(3);
    if (m_uploadStage == kStageConfig) {
        if (COnlineManager::IsBusy(ONLINE_STAGE_CONFIG)) {
            m_bShowBack = false;
            m_bShowNext = false;
            m_nWaitTextId = kWaitText;
            DrawWaiting(g, true);
        }
        return;
    }
    COnlineStageYoutube* video = VideoStage();
    // This includes the form stage, so the progress text also covers the short wait after the
    // video stage is added.
    if (m_uploadStage <= kStageDataSent && COnlineManager::IsBusy(ONLINE_STAGE_YOUTUBE)) {
        m_bShowBack = false;
        m_bShowNext = false;
        int x = 120, y = 80;
        if (m_pMenuFactory)
            m_pMenuFactory->GetReferencePoint(kScreenId, 1, x, y);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, kUploadingText, W / 2, y + 100, 1);
            char percent[16];
            std::snprintf(percent, sizeof percent, "%d%%", 0);
            f->DrawString(g, percent, W / 2, y + 150, 17);
        }
        // The animation is limited to the real upload; the wait before the form shows text alone.
        if (m_uploadStage >= kStageInfoSent) {
            ASprite* s = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
            if (s)
                s->PaintAndUpdateCurrentAnimation(g, 0, 412, 300, 0, 0, 0);
        }
        return;
    }
    // This is the way out for failures, since Update moves forward only on error code 0. A missing
    // stage ends here as well.
    if (!video || video->GetErrorCode() != 0)
        m_uploadStage = kStageResult;
    if (m_uploadStage == kStageResult) {
        // The result page is left by confirming: GoNext goes to the replay list after success and
        // to the form after an error.
        m_bShowNext = true;
        m_bShowBack = false;
        if (!f)
            return;
        f->SetFontColor(0);
        // A missing config stage is reported in place of the video stage's error code.
        if (!COnlineManager::GetStage(ONLINE_STAGE_CONFIG)) {
            char* text = StringInGame::GetText(kNoConfigText);
            f->InitPage(text, 320);
            f->DrawPage(g, text, 432, 190, 1, 3);
        } else {
            const int code = video ? video->GetErrorCode() : 0;
            char* text = StringInGame::GetText(ResultTextId(code));
            f->InitPage(text, code ? 450 : 400);
            f->DrawPage(g, text, 432, 240, 3, 3);
        }
        return;
    }
    if (m_uploadStage != kStageForm)
        return;
    if (!Keyboard::m_isShowVirtualKeyboard) {
        m_bShowBack = true;
        m_bShowNext = true;
        for (int k = 0; k < kBoxCount; ++k) {
            g->m_color = 0xFFFFFFFF;
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 5, 169, 116 + 70 * k);
            if (f) {
                f->SetFontColor(0);
                f->DrawString(g, kInfo[k], 172, 95 + 70 * k, 4);
            }
            DrawField(g, k, k, 184, 440);
        }
        return;
    }
    m_bShowBack = false;
    m_bShowNext = false;
    for (int k = 0; k < 2; ++k) {
        // Pair 1 gives boxes 2 and 3, drawn in the two top rows so that the keyboard has the space
        // below.
        const int box = 2 * m_activePair + k;
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 5, 169, 116 + 70 * k);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, kInfo[box], 172, 95 + 70 * k, 4);
        }
        DrawField(g, box, k, 194, 470);
    }
    Keyboard::DrawVirtualKeyboard(m_pMenuFactory, g, m_uiHeldMask);
}
