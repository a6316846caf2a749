// The roster download (screen 118): fetches the database archive the check
// (screen 117) found, makes it the game's database archive, rebuilds the
// database from it and saves.
#pragma once

#include <memory>

#include "src/Online/TarnPlayerWebComponent.h"
#include "src/game/menus/MenuLists.h"

class KXTarnPlayerDownload;
class CResFile;

enum EditorDBUpdatingMenuState {
    EDITOR_DB_UPDATE_DOWNLOADING = 0,
    EDITOR_DB_UPDATE_DONE = 1,
    EDITOR_DB_UPDATE_FAILED = 2,
};

class CEditorDBUpdatingMenu : public CMainMenu, public TarnPlayerObserver {
public:
    enum { kScreenId = 118, kEditorHub = 111, kTitleMenu = 0, kNewsReader = 110, kGameId = 63517 };
    static const char kArchiveFile[];
    static const char kArchiveName[];

    explicit CEditorDBUpdatingMenu(CMenuFactory* factory);
    ~CEditorDBUpdatingMenu() override;

    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void SetOnlineSubState(int state);
    int GetState() const { return m_state; }
    int GetErrorCode() const { return m_errorCode; }
    int GetProgress() const { return m_progress; }
    KXTarnPlayerDownload* GetDownload() const { return m_download.get(); }

    // True when `length` bytes fit the size announced in thousands of bytes
    // (the service rounds either way).
    static bool LengthMatchesAnnounced(int length, int sizeK);

private:
    // Installs the received archive; false (nothing changed) when it is not
    // a whole database archive of the announced size.
    bool InstallArchive(const char* data, int length);
    void DrawProgressBar(CGraphics* g);

    EditorDBUpdatingMenuState m_state;
    std::unique_ptr<KXTarnPlayerDownload> m_download;
    int m_errorCode;
    int m_progress;
};
