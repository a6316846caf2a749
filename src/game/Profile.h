// Timing profiler: named sections of a frame with their begin and end times
// in milliseconds, kept in a fixed table (no allocation).
#pragma once

// Non-zero while the goal picture-in-picture view is rendered; the profiler
// then records nothing.
extern int g_nIsPIPMode;

class CProfile {
public:
    enum { kMaxSections = 256, kNameSize = 256 };

    struct Section {
        char name[kNameSize];
        int begin;
        int end;
    };

    CProfile();
    ~CProfile();

    void Clear();
    // Starts a section; a name already begun in this frame keeps its first time.
    void Begin(const char* name);
    // Ends every section of that name.
    void End(const char* name);

    int GetCount() const { return m_nCount; }
    const Section& GetSection(int i) const { return m_sections[i]; }

private:
    Section m_sections[kMaxSections];
    int m_nCount;
};
