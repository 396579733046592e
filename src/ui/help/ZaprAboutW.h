// SPDX-License-Identifier: MIT
// The About dialog: title, version, copyright, logo, the home-page link, System Info and "O.K".
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

// Host of the maker's web site; the link opens its page "/index.html?zapr".
inline constexpr char kHomePageHost[] = "www.kestrova.com";

// "Version " and the three numbers in plain decimal digits, joined by full stops.
QString VersionText(int major, int minor, int revision);

class ZaprAboutW : public QDialog {
    Q_OBJECT

public:
    using SystemInfoAction = std::function<void()>;
    // False when the document could not be handed over.
    using DocumentOpener = std::function<bool(const std::string& document)>;

    // Filled when constructed. The two actions default to the system
    // information tool (with its message shown over this dialog) and the desktop shell.
    explicit ZaprAboutW(QWidget* parent = nullptr);
    ZaprAboutW(SystemInfoAction showSystemInfo, DocumentOpener openDocument,
               QWidget* parent = nullptr);

    // The pointer over the link turns it red; over the bare dialog, blue again.
    void HighlightLink();
    void UnhighlightLink();
    // A home page that cannot be opened is named in a message, so the player can still go
    // there.
    void OpenHomePage();
    void OpenSystemInfo();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetLinkColour(const QColor& colour);

    SystemInfoAction showSystemInfo_;
    DocumentOpener openDocument_;
    bool linkPressed_ = false;

    QLabel* zaprTitle_ = nullptr;
    QLabel* zaprBuild_ = nullptr;
    QLabel* copyright_ = nullptr;
    QLabel* siteLink_ = nullptr;
    QLabel* infoLogo_ = nullptr;
    QPushButton* closeAbout_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
};
