// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Unit2.h"

#include "ui_Unit2.h"

#include <QDesktopServices>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

namespace huestrand {

const TAbout::Link TAbout::kLinks[10] = {
    {"Label2", "https://velmora.example/"},
    {"Label4", "https://brisken.example/"},
    {"Label6", "https://photo-art.example/"},
    {"Label8", "https://velmora.example/diaries/"},
    {"Label7", "https://official.velmora.example/"},
    {"Label10", "https://velmora.example/ip2cidr/"},
    {"Label9", "https://velmora.example/anketa/"},
    {"Label11", "https://poems.example/velmora/"},
    {"Label12", "https://brisken.example/forum/programs/"},
    {"Label13", "https://pc-help.example/"},
};

TAbout::TAbout(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TAbout>()),
      m_urlOpener([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    move(278, 144);

    // Designer keeps font sizes in points; the layout is measured in pixels.
    QFont base = font();
    base.setPixelSize(11);
    setFont(base);
    QFont css = ui->Label5->font();
    css.setPixelSize(21);
    ui->Label5->setFont(css);

    // Labels fit themselves to their captions, as the designed ones did; a
    // substituted face may run a little wider than the designed one.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label == ui->Image1)
            continue;
        const QSize fit = label->sizeHint().expandedTo(label->size());
        label->resize(fit);
    }

    // A transparent picture shows the window through its bottom-left colour.
    QPixmap banner = ui->Image1->pixmap();
    if (!banner.isNull()) {
        const QImage image = banner.toImage();
        banner.setMask(banner.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
        ui->Image1->setPixmap(banner);
    }

    for (const Link& link : kLinks) {
        if (auto* label = findChild<QLabel*>(QLatin1String(link.label)))
            label->installEventFilter(this);
    }
    connect(ui->Button1, &QPushButton::clicked, this, &TAbout::Button1Click);
}

TAbout::~TAbout() = default;

void TAbout::setUrlOpener(UrlOpener opener) {
    m_urlOpener = std::move(opener);
}

void TAbout::reject() {
    accept();
}

void TAbout::Button1Click() {
    accept();
}

bool TAbout::eventFilter(QObject* watched, QEvent* event) {
    // A label has no click of its own: press and release the left button on it.
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressedLabel = watched;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = qobject_cast<QLabel*>(watched);
        const bool click = mouse->button() == Qt::LeftButton && m_pressedLabel == watched &&
                           label && label->rect().contains(mouse->position().toPoint());
        m_pressedLabel = nullptr;
        if (click)
            LinkLabelClick(label);
    }
    return QDialog::eventFilter(watched, event);
}

void TAbout::LinkLabelClick(const QLabel* label) {
    for (const Link& link : kLinks) {
        if (label->objectName() == QLatin1String(link.label)) {
            if (m_urlOpener)
                m_urlOpener(QUrl(QString::fromLatin1(link.url)));
            return;
        }
    }
}

} // namespace huestrand
