// The songs of the music box sound through Qt Multimedia.
#pragma once

#include <QObject>

#include "src/game/MediaPlayer.h"

class QMediaPlayer;

class MusicOutput : public QObject, public IMusicOutput {
    Q_OBJECT
public:
    explicit MusicOutput(QObject* parent = nullptr);
    ~MusicOutput() override;

    void Play(const std::string& path) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool Finished() const override { return m_bFinished; }

    QMediaPlayer* Player() const { return m_pPlayer; }

private:
    // A child of this object, so Qt deletes it together with its parent.
    QMediaPlayer* m_pPlayer;
    // Set when a song ends or cannot be played, cleared by Play and Stop; Pause and Resume leave
    // it alone.
    bool m_bFinished;
};
