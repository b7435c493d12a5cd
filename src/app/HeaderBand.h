#pragma once

#include <QPixmap>
#include <QWidget>

// The band under the top strip that shows the chosen background picture across the window.
class HeaderBand : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderBand(QWidget* parent = nullptr);

    // Shows the picture in the file; false, keeping the current picture, when it cannot be read.
    bool load(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
