#pragma once

#include <QWidget>

struct AppState;
class PictureLists;

// Chooses the picture shown behind the child windows of the main window.
class FrmBackFile : public QWidget
{
    Q_OBJECT
public:
    explicit FrmBackFile(AppState &state, QWidget *parent = nullptr);

private:
    void saveClicked();

    AppState &m_state;
    PictureLists *m_pictures;
};
