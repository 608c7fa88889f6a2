// The table of the five one-tap kinds and what they share: set-up, run animation, look switch.
#include "game/ants/ordinary_ants.h"

#include "game/presentation/sprite_manager.h"
#include "game/shell/global_variable.h"

namespace {

// Each entry is filled by position: type, normal points, kids points, then the normal, kids and
// alternative looks. Two numbers or two looks in the wrong order still compile. In a look, the
// first picture need not be the first run frame: the alternative one here shows ants_46, while its
// run starts at ants_23. An ant keeps only a reference to its entry, so the entries must outlive
// every ant, as these namespace constants do.
constexpr OrdinaryAntKind kRed{
    AntType::RED_ANTS,
    100,
    100,
    {"red_ant_1", {"red_ant_1", "red_ant_2", "red_ant_3"}, "red_ant_4"},
    {"kids_ant_red_1", {"kids_ant_red_1", "kids_ant_red_2", "kids_ant_red_3"}, "kids_ant_red_4"},
    {"ants_46", {"ants_23", "ants_46", "ants_47"}, "ants_32"},
};

// The one kind whose normal look pays more than its kids look, 200 points against 100.
constexpr OrdinaryAntKind kMulticolor{
    AntType::MULTICOLOR_ANTS,
    200,
    100,
    {"red_black_ant_1",
     {"red_black_ant_1", "red_black_ant_2", "red_black_ant_3"},
     "red_black_ant_4"},
    {"kids_ant_blue_1",
     {"kids_ant_blue_1", "kids_ant_blue_2", "kids_ant_blue_3"},
     "kids_ant_blue_4"},
    {"ants_43", {"ants_43", "ants_51", "ants_52"}, "ants_13"},
};

constexpr OrdinaryAntKind kOrange{
    AntType::ORANGE_ANTS,
    100,
    100,
    {"orange_ant_1", {"orange_ant_1", "orange_ant_2", "orange_ant_3"}, "orange_ant_4"},
    {"kids_ant_green_1",
     {"kids_ant_green_1", "kids_ant_green_2", "kids_ant_green_3"},
     "kids_ant_green_4"},
    {"ants_59", {"ants_35", "ants_59", "ants_76"}, "ants_25"},
};

constexpr OrdinaryAntKind kPurple{
    AntType::PURPLE_ANTS,
    100,
    100,
    {"purple_ant_1", {"purple_ant_1", "purple_ant_2", "purple_ant_3"}, "purple_ant_4"},
    {"kids_ant_purple_1",
     {"kids_ant_purple_1", "kids_ant_purple_2", "kids_ant_purple_3"},
     "kids_ant_purple_4"},
    {"ants_34", {"ants_22", "ants_34", "ants_42"}, "ants_21"},
};

constexpr OrdinaryAntKind kBlack{
    AntType::BLACK_ANTS,
    100,
    100,
    {"black_ant_1", {"black_ant_1", "black_ant_2", "black_ant_3"}, "black_ant_4"},
    {"kids_ant_Yellow_1",
     {"kids_ant_Yellow_1", "kids_ant_Yellow_2", "kids_ant_Yellow_3"},
     "kids_ant_Yellow_4"},
    {"ants_16", {"ants_15", "ants_16", "ants_24"}, "ants_14"},
};

// Kids-look ants walk twice as long as normal ones.
constexpr float kKidsSpeedMultiple = 2.0f;

}  // namespace

// The constructors only bind the table entry. Make calls Initialize after adding the component,
// because the set-up depends on the mode.
RedAnts::RedAnts() : OrdinaryAnts(kRed) {}
MulticolorBlueAnts::MulticolorBlueAnts() : OrdinaryAnts(kMulticolor) {}
OragneGreenAnts::OragneGreenAnts() : OrdinaryAnts(kOrange) {}
PurpleAnts::PurpleAnts() : OrdinaryAnts(kPurple) {}
BlackYellowAnts::BlackYellowAnts() : OrdinaryAnts(kBlack) {}

// Puts the frame names in a new vector, so an animation built earlier still has the old frames
// until the caller loads or changes it.
void OrdinaryAnts::ShowLook(const AntLook& look) {
  InitiWithImage(look.first);
  deathAnimName = look.death;
  runAnimationSeq = std::make_shared<std::vector<std::string>>(look.run.begin(), look.run.end());
}

// The look goes in before LoadAnimation and PlayRunAnimation, so this kind's frames are in place
// when the animation is set up.
void OrdinaryAnts::Initialize(AntMode antMode) {
  const bool kids = antMode == AntMode::Kid;
  SetLook(kids ? "kids" : "normal");
  ShowLook(kids ? kind_.kids : kind_.normal);
  Speed_(GlobalVariable::normalAntSpeed * (kids ? kKidsSpeedMultiple : 1.0f));
  Lives_(1.0f);
  Health_(1.0f);
  Damage_(1.0f);
  Points_(kids ? kind_.kidsPoints : kind_.normalPoints);
  Type_(kind_.type);
  LoadAnimation();
  PlayRunAnimation();
}

// Changes only the pictures: speed, points, lives and type stay as Initialize left them. Without
// an animator the still picture and the names change, and nothing is played.
void OrdinaryAnts::ChangeToKidAnt() {
  SetLook("alternative");
  ShowLook(kind_.alternative);
  if (animator == nullptr)
    return;
  // Replacing the sequence stops playback; a walking ant keeps running in its new look.
  const bool wasRunning = animator->isPlaying();
  // Without a sprite manager the animator keeps the atlas it has.
  if (const SpriteManager* sprites = SpriteManager::Instance())
    animator->spriteAtlas = sprites->antAtlas;
  animator->ChangeAnimation("run", Korvel::SpriteAnimation("run", GlobalVariable::antAnimationSpeed,
                                                           true, runAnimationSeq));
  if (wasRunning)
    PlayRunAnimation();
}
