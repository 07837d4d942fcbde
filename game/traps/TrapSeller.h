// TrapSeller: selling placed traps. It keeps the traps the placement controller has placed, with
// what each cost; a tap on the level near one of them (once its undo window is over) shows the sell
// button over it for a few seconds, and the button refunds half the price, rounded down. While a
// trap can still be undone the tap offers nothing: the undo control gives the whole price back.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class BuildTrapSiystem;
class GameController;
namespace wg {
class Text;
}

class TrapSeller : public wg::Component {
public:
    wg::Ref<BuildTrapSiystem> bts;
    wg::Ref<GameController> gc;
    wg::Ref<wg::GameObject> sellButton;  // child of this full-screen object, anchored bottom left
    wg::Ref<wg::Text> sellPriceText;
    wg::Ref<wg::AudioSource> asSell;
    float offerSeconds = 0;  // how long the button stays up (game time)
    float tapRadius = 0;     // how near a trap a tap must land, in reference pixels
    wg::Ref<wg::GameObject> offeredTrap;

    void start() override;
    void update() override;

    // The button's action: sells the offered trap.
    void SellTrap();
    // Offers the sell button for this trap if it is one of ours and past its undo window.
    bool OfferSale(wg::GameObject* trap);

    static int sellRefund(int price) { return price > 0 ? price / 2 : 0; }
    int priceOf(const wg::GameObject* trap) const;
    bool undoable(const wg::GameObject* trap) const;
    // The placed trap nearest the screen point within the tap radius, or null.
    wg::GameObject* trapNear(wg::Vec2 screenPoint) const;

private:
    struct Placed {
        wg::Ref<wg::GameObject> trap;
        int price = 0;
    };
    void notePlacements();
    void handleTaps();
    void hideOffer();
    void placeButtonOver(const wg::GameObject& trap);
    wg::Routine offerWindow();

    std::vector<Placed> placed_;
    wg::Ref<wg::GameObject> lastSeen_;
    struct Press {
        int fingerId;
        wg::Vec2 at;
        bool overWidget;
    };
    std::vector<Press> presses_;
    wg::RoutineHandle offerRoutine_;
};
