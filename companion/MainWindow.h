// The companion's portrait window: it shows the one page and, when the
// program ends any other way than through the back-to-game button, tells the
// game to quit.
#pragma once

#include "companion/TwFramework.h"

class MainWindow : public TwApplicationWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    void showExpanded();

public slots:
    void on_ZorvuExit();
};
