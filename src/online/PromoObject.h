// One entry of the promotion catalogue: a game advertised in the quit popup.
#pragma once

#include <string>

#include "engine/Ref.h"

class PromoObject : public engine::Ref {
public:
    // Autoreleased.
    static PromoObject* create();

    std::string gamename;
    std::string promo_link; // opened by the host when the picture is touched
    std::string promo_img;  // file name in the writable directory
    std::string des;
    std::string md5; // of the picture, lowercase hex

private:
    PromoObject() = default;
};
