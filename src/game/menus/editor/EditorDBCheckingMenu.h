// The roster check (screen 117): asks the download service which database
// version it holds and offers the download (screen 118) when it is newer
// than the one in use.
#pragma once

#include <memory>

#include "src/Online/TarnPlayerWebComponent.h"
#include "src/game/menus/MenuLists.h"

class KXTarnPlayerDownload;

enum EditorDBCheckingMenuState {
    EDITOR_DB_CHECK_WAITING = 0,
    EDITOR_DB_CHECK_CONFIG = 1,
    EDITOR_DB_CHECK_UP_TO_DATE = 2,
    EDITOR_DB_CHECK_NEWER = 3,
    EDITOR_DB_CHECK_ERROR = 4,
};

class CEditorDBCheckingMenu : public CMainMenu, public TarnPlayerObserver {
public:
    enum { kScreenId = 117, kEditorHub = 111, kUpdating = 118, kGameId = 63517 };
    enum { kErrorNetwork = 1, kErrorTimeout = 2, kErrorFailure = 3, kErrorAnswer = 4 };
    static const char kVersionFile[];

    explicit CEditorDBCheckingMenu(CMenuFactory* factory);
    ~CEditorDBCheckingMenu() override;

    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override { GoNext(); }
    void OnItemMoveDown() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Sets the state with its screen lock, touch list and touch layout.
    void SetOnlineSubState(int state);
    int GetState() const { return m_state; }
    int GetErrorCode() const { return m_errorCode; }
    KXTarnPlayerDownload* GetDownload() const { return m_download.get(); }

    // The version answer: a digit (the new-team unlock value), three digits
    // (the archive's size in thousands of bytes), then the version number
    // (one to nine digits). False for anything else.
    static bool ParseVersionAnswer(const char* data, int length, int& unlock, int& sizeK, int& version);

private:
    void CancelDownload();

    EditorDBCheckingMenuState m_state;
    std::unique_ptr<KXTarnPlayerDownload> m_download;
    int m_errorCode;
    int m_textScroll;
};
