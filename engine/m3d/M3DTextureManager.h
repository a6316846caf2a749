// A named list of textures: filled with file names while its owner sets up,
// loaded all at once (or one per call), then served to the mesh loaders by
// name. The manager owns every texture it holds.
#pragma once

class CM3DTexture2;

class CM3DTextureManager {
public:
    CM3DTextureManager();
    virtual ~CM3DTextureManager();

    CM3DTextureManager(const CM3DTextureManager&) = delete;
    CM3DTextureManager& operator=(const CM3DTextureManager&) = delete;

    // Hook called after each texture made from a pending entry.
    virtual void OnLoadedTexture(char* name);

    // Appends a pending entry (the name is copied; at most 255 characters).
    void AddTextureToManager(const char* name);
    // Appends an entry holding the texture; the manager now owns it.
    void Attach(CM3DTexture2* tex);
    // Removes the first entry holding the texture; ownership returns to the caller.
    void Detach(CM3DTexture2* tex);
    // Takes over every texture of other (other keeps its emptied entries).
    void AddTextureManager(CM3DTextureManager* other);

    void LoadTextureManager();
    // Loads the first pending entry: 1 when one was loaded, 0 when none waited.
    int LoadTextureManagerStep();

    // First texture whose stored name matches over all but the query's last
    // three characters, without regard to case; null when none.
    CM3DTexture2* GetTextureFromName(const char* name);
    CM3DTexture2* GetTextureFromIndex(int i);
    int GetTextureCount();

private:
    struct Entry {
        char* name;
        CM3DTexture2* texture;
        Entry* next;
    };
    void Append(Entry* e);
    void LoadEntry(Entry* e);

    Entry* m_pHead;
};
