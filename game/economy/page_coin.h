#pragma once
// The level-complete coin page: it shows the coins won in the level and offers to double them for
// a rewarded video. The panel opens 0.5 s after the page starts (with the end-of-game adverts);
// the skip button shows from 3.2 s on.

#include "engine/core/engine.h"

namespace engine::ui {
class Button;
}
class Coins;
class Panel;

class PageCoin : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PageCoin>& t);

    static constexpr float kOpenDelay = 0.5f;
    static constexpr float kSkipDelay = 3.2f;

    engine::Ref<Coins> _coins;  // the level-complete display whose amount and text the page uses
    engine::Ref<Panel> PageCoinPanel;
    engine::Ref<engine::ui::Button> btnSkip;
    engine::Ref<engine::ui::Button> btnWatch;

    void Start() override;

private:
    void OpenPanel();
    void ActivateSkip();
    void OnSkip();
    void OnWatch();
    void closePanel(bool thenBanner);
    void setCoinsText(int64_t amount);
};
