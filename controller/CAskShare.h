// "Help us spread the word": invites the presenter to recommend the program. Share opens the networks' pop-up bar of
// pictures at its bottom-left corner; a chosen network goes to the share handler given (the main dialog's), and the
// dialog stays open until Close.
#pragma once

#include "widgets/CSkinDialog.h"

#include <functional>

class CSharePopupBar;
class QPushButton;

class CAskShare : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 21289;
    enum : int { IdShare = 1018, IdTitle = 1019, IdText = 1020, IdFrame = 1021 };
    static constexpr platform::COLORREF BackgroundColor = 0xF8EBE1;
    static constexpr platform::COLORREF FrameColor = 0xFFFFFF;
    static constexpr platform::COLORREF TitleColor = 0x0091E1;

    using ShareHandler = std::function<void(int command)>;
    explicit CAskShare(ShareHandler onShare, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnShareButton();

    // The networks' pop-up bar, made by the first OnShareButton.
    CSharePopupBar* NetworkBar() const { return m_pNetworks; }
    QPushButton* ShareButton() const { return m_pShare; }

private:
    ShareHandler m_onShare;
    QPushButton* m_pShare;
    CSharePopupBar* m_pNetworks = nullptr;
};
