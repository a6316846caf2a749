/*
 * Ties the one page to the window's life: showExpanded creates it in the shared g_zorvuPage, the
 * destructor deletes it, and on_ZorvuExit sends QUIT unless is_Send_Resume is set.
 */
#include "companion/MainWindow.h"

#include <cstdio>

#include "companion/CompanionGlobals.h"
#include "companion/GameChannel.h"
#include "companion/ZorvuPage.h"

MainWindow::MainWindow(QWidget* parent) : TwApplicationWindow(parent)
{
    setPortraitOrientation();
    setOrientationLocked(true);
}

MainWindow::~MainWindow()
{
    // Done before the base class goes, whose scene would otherwise delete the page itself.
    delete g_zorvuPage;
    g_zorvuPage = nullptr;
}

void MainWindow::showExpanded()
{
    setVisible(true);
    g_zorvuPage = new ZorvuPage(nullptr);
    TwSceneWindow::appear(g_zorvuPage, this, KeepWhenDone);
}

void MainWindow::on_ZorvuExit()
{
    std::printf("EnTask\n");
    std::fflush(stdout);
    if (!is_Send_Resume)
        sendMessage(QStringLiteral("QUIT"));
}
