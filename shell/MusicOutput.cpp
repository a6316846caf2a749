/*
 * Plays one song file at a time through a QMediaPlayer and notes in m_bFinished when it has ended,
 * so that the caller can poll Finished() and choose the next song.
 */
#include "shell/MusicOutput.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

MusicOutput::MusicOutput(QObject* parent) : QObject(parent), m_pPlayer(new QMediaPlayer(this)), m_bFinished(false)
{
    connect(m_pPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // A song that cannot be played counts as ended: the next one follows.
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
            m_bFinished = true;
    });
}

MusicOutput::~MusicOutput() { m_pPlayer->stop(); }

void MusicOutput::Play(const std::string& path)
{
    m_bFinished = false;
    m_pPlayer->setMedia(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
    m_pPlayer->play();
}

void MusicOutput::Pause() { m_pPlayer->pause(); }

void MusicOutput::Resume() { m_pPlayer->play(); }

void MusicOutput::Stop()
{
    m_pPlayer->stop();
    // A song stopped by hand does not count as ended, even if the flag was already set.
    m_bFinished = false;
}
