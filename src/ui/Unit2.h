// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class TAbout;
}

namespace huestrand {

// The about window: banner, version, author and the link labels. Created
// once, hidden, and shown modally as often as the user asks.
class TAbout : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    struct Link {
        const char* label; // objectName of the link label
        const char* url;
    };
    // Every link label with its address, in the layout's order.
    static const Link kLinks[10];

    explicit TAbout(QWidget* parent = nullptr);
    ~TAbout() override;

    // Where the link labels hand their addresses; the user's browser through
    // QDesktopServices unless replaced.
    void setUrlOpener(UrlOpener opener);

public Q_SLOTS:
    // The system close ends the showing just as "Всё OK!" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button1Click();
    void LinkLabelClick(const QLabel* label);

    std::unique_ptr<Ui::TAbout> ui;
    UrlOpener m_urlOpener;
    QObject* m_pressedLabel = nullptr;
};

} // namespace huestrand
