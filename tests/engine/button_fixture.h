// Shared set-up of the button-code tests: fresh library state, a known caller, recorded boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/caller.h"
#include "common/error_messages.h"
#include "engine/model/button_state.h"
#include "engine/model/records.h"
#include "engine/scan/scan.h"
#include "pattern/name_value_list.h"
#include "support/message_boxes.h"

namespace qm::test {

inline const std::string I = "        ";  // the form indent

// Each test starts from reset button, caller and scan state with no error messages pending, and
// runs as the editor caller.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets must come before the caller's name and code are set, since ResetCaller would
        // otherwise undo them.
        ResetButtons();
        ResetCaller();
        ResetScans();
        ClearErrorMessages();
        Caller().name = "QuillmartEditor";
        Caller().code = QUILLMART_EDITOR;
    }
    // Resetting the caller afterwards keeps the editor identity from carrying into tests that do
    // not use this fixture.
    void TearDown() override { ResetCaller(); }

public:
    // An add button with item values and no optional texts.
    static Image Item(const char* id = "RB-1") {
        Image image{};
        // InitImage fills the defaults first. The shipping and maximum-quantity-digit fields are
        // then put back to null, so they are absent rather than the empty strings InitImage
        // leaves.
        InitImage(image);
        image.nType = IMAGE_ADD_ITEM;
        image.pID = id;
        image.pDescription = "Red ball";
        image.pTaxable = "True";
        image.pPrice = "5.00";
        image.pShippingAmount = nullptr;
        image.pShippingMeasure = nullptr;
        image.pMaxQtyDigits = nullptr;
        image.pAddToOrderMethod = "StayPut";
        image.pImageFilename = "ball.gif";
        image.pImageWidth = "40";
        image.pImageHeight = "30";
        // A 550 × 500 pop-up size is given outright, so no test depends on the settings fallback.
        image.nPopupWidth = 550;
        image.nPopupHeight = 500;
        return image;
    }
    static WebSite Site(const char* merchant = "M100") {
        // Starts from EmptyWebSite and sets only the processing URL, site directory and merchant.
        WebSite site = EmptyWebSite();
        site.pProcessingURL = "http://www.quillmart.com/";
        site.pSiteDirectory = "shop1";
        site.pMerchantID = merchant;
        return site;
    }

protected:
    // Records each message box the code raises during a test, so tests can count or inspect them.
    ScriptedMessageBoxes boxes;
};

}  // namespace qm::test
