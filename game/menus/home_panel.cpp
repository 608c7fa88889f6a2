// The main menu's ants, buttons, button swaps and outside links.
#include "game/menus/home_panel.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "game/ants/ant_field.h"
#include "game/ants/base_ants.h"
#include "game/gameplay/players.h"
#include "game/menus/button_sound.h"
#include "game/menus/home_leaderboards.h"
#include "game/menus/player_picker.h"
#include "game/presentation/audio_manager.h"
#include "game/services/back_key.h"
#include "game/shell/global_variable.h"
#include "game/shell/grown_up_gate.h"
#include "game/shell/panel_controller.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/sdk/share/share_sheet.h"
#include "platform/tween/tween_system.h"

namespace {

// The same name serves the IsPlaying check and the PlayBGM call in OnCompleteTransition; the two
// must agree or the music would restart on each visit.
constexpr const char* kMenuMusic = "menu-bg";
// TRANSLATORS: above the home screen's players; %s is the current player's animal, "Fox".
constexpr const char* kPlaying = N_("Playing: %s");
constexpr const char* kShareSubject = "Quibzy";
// Only marked for translation here; Share() translates it when used. The trailing space keeps the
// link, which is appended directly, apart from the sentence.
constexpr const char* kShareText = N_("I am playing Quibzy! #Quibzy! Can you beat my score? ");

// Unreserved characters stay, everything else becomes %XX, so an identifier can never end
// the query or start another one.
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Bytes above 0x7F may be negative as plain char, which std::isalnum does not accept and which
    // would index kHex out of range after the shift.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High half first, then low: '/' is 0x2F and becomes "%2F".
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

// Lower-cases before encoding, so the hex digits of any %XX keep their capitals.
std::string LowerIdentifier() {
  std::string id = engine::Engine::Current().application().identifier();
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return PercentEncode(id);
}

void OpenAddress(const std::string& address) {
  // OpenUrl hands back a reason when it fails and nothing when it succeeds. A failure is only
  // logged; the player sees no message from here.
  if (std::optional<std::string> failed =
          engine::Engine::Current().application().OpenUrl(address)) {
    engine::Engine::Current().log().Warning("HomePanel: cannot open " + address + ": " + *failed);
  }
}

}  // namespace

void HomePanel::Initialize() {
  // Drops the references only. The ants themselves are not removed, unlike in killAllAnt().
  homeAnts.clear();
}

// Lays out the row from the current state of Players, so it has to run again after anything
// changes the players or the choice. Slots beyond the number of players are hidden, and players
// beyond the number of slots are not drawn.
void HomePanel::RefreshPlayers() {
  const Players* players = Players::Instance();
  const std::size_t count = players != nullptr ? players->all().size() : 0;
  const bool room = players != nullptr && !players->full();
  // The "+" takes a place of its own while there is room, so the row is centred with it included.
  const std::size_t places = count + (room ? 1 : 0);
  const auto x_of = [this, places](std::size_t i) {
    // Centres the row on x = 0. Two players and the "+" make three places, which at a spacing of
    // 160 stand at -160, 0 and 160.
    return (static_cast<float>(i) - 0.5f * static_cast<float>(places - 1)) * playerSpacing;
  };
  for (std::size_t i = 0; i < playerSlots.size(); ++i) {
    engine::GameObject* object = playerSlots[i].object.get();
    if (object == nullptr)
      continue;
    object->SetActive(i < count);
    if (i >= count)
      continue;
    const Player& player = players->all()[i];
    const engine::Vec2 at = object->transform().anchoredPosition();
    // Only x is computed; the height stays as the object already has it.
    object->transform().SetAnchoredPosition({x_of(i), at.y});
    if (engine::Image* picture = playerSlots[i].picture.get())
      picture->sprite = players->PictureOf(player);
    // The ring is hidden through its alpha, so its object stays active for every player shown.
    if (engine::Image* ring = playerSlots[i].ring.get())
      ring->color.a = player.id == players->current().id ? 1.0f : 0.0f;
  }
  if (engine::GameObject* plus = addPlayer.get()) {
    plus->SetActive(room);
    const engine::Vec2 at = plus->transform().anchoredPosition();
    // Index count is the place just after the last player.
    plus->transform().SetAnchoredPosition({x_of(count), at.y});
  }
  if (engine::TextLabel* label = playerName.get()) {
    // The function captures nothing and looks the players up each time it runs, so a later call
    // shows whoever is current then.
    SetWords(*label, [] {
      const Players* shown = Players::Instance();
      return shown != nullptr ? Fill(Translate(kPlaying), {shown->NameOf(shown->current())})
                              : std::string();
    });
  }
}

void HomePanel::OnClick_PlayerSlot(std::size_t slot) {
  Players* players = Players::Instance();
  // The slot number is an index into the player list, so a slot with no player behind it is
  // ignored, without a sound.
  if (players == nullptr || slot >= players->all().size())
    return;
  PlayButtonSound();
  const int id = players->all()[slot].id;
  if (id == players->current().id) {
    if (PlayerPicker* open = picker.get())
      open->Open();
    return;
  }
  // Choose comes first because RefreshPlayers reads the current player to place the ring and the
  // name.
  players->Choose(id);
  RefreshPlayers();
}

void HomePanel::OnClick_AddPlayer() {
  PlayButtonSound();
  if (PlayerPicker* open = picker.get())
    open->Open();
}

void HomePanel::OnActivated() {
  // The wandering ants look the same at half the game's frame rate, at half the cost.
  engine::Time& time = engine::Engine::Current().time();
  // Must be read before the new rate is set, or OnDeactivated would bring back 30 instead of the
  // earlier rate.
  framesBefore = time.targetFrameRate();
  time.SetTargetFrameRate(kFrameRate);
  RefreshPlayers();
  if (firstOpen) {
    firstOpen = false;
    // With no fade to wait for, the work that follows one is called directly: the ants, the mode
    // button's listener and the music.
    OnCompleteTransition();
    return;
  }
  TransitioanAnimation();
}

void HomePanel::OnDeactivated() {
  // The listed ants go with the panel, so none is left on the field while another screen is open.
  killAllAnt();
  engine::Engine::Current().time().SetTargetFrameRate(framesBefore);
}

void HomePanel::OnCompleteTransition() {
  StartAntsGenerates();
  if (engine::Button* modes = ButtonModes.get()) {
    // Clearing first keeps repeated visits from stacking listeners, which would make one tap act
    // several times. The new listener's id is kept so OnClick_ModeButton can remove it.
    modes->RemoveAllListeners();
    mode_listener_ = modes->AddListener([this] { OnClick_ModeButton(); });
  }
  AudioManager* audio = AudioManager::Instance();
  // Menu music that is still playing carries on instead of starting over.
  if (audio != nullptr && !audio->IsPlaying(kMenuMusic))
    audio->PlayBGM(kMenuMusic, 1.0f);
}

void HomePanel::StartAntsGenerates() {
  GlobalVariable::gameSpeedVariance = GlobalVariable::SpeedFactor() * 100.0f;
  StartRoutine(kGameUpdate, GameUpdate());
}

// Has no end of its own; the mode button's StopAllRoutines ends it. The wait comes first, so the
// first ant appears three seconds after the start.
engine::Routine HomePanel::GameUpdate() {
  for (;;) {
    co_await engine::WaitSeconds{kSpawnSeconds};
    GenerateAnts();
  }
}

// Both ways an ant can leave, walking off or being killed, are wired to callbacks that take it off
// homeAnts. The caller still has to place the ant and set it moving.
BaseAnts& HomePanel::AdoptAnt(engine::GameObject* holder) {
  return JoinField(
      BaseAnts::GenerateRandomAnt(false, AntMode::Time),
      {.holder = holder,
       .removed = [this](engine::GameObject& a) { removeHomeAntAfterCrossBaselline(a); },
       .killed = [this](engine::GameObject& a) { KilledByTap(a); }},
      homeAnts);
}

void HomePanel::GenerateAnts() {
  AdoptAnt(AllAnts.get()).SetPosAndGenerateMovement();
}

void HomePanel::CreateMenuAnts() {
  engine::Engine& e = engine::Engine::Current();
  const float width = static_cast<float>(e.screen().width());
  const float height = static_cast<float>(e.screen().height());
  for (int i = 0; i < kBurstAnts; ++i) {
    BaseAnts& ant = AdoptAnt(MenuAnts.get());
    // The burst starts in the middle two fifths of the width, halfway up: on a screen 1000 wide, x
    // lies between 300 and 700.
    const int x = e.random().Range(static_cast<int>(0.3f * width), static_cast<int>(0.7f * width));
    ant.transform().SetPosition({static_cast<float>(x), 0.5f * height, 0.0f});
    ant.MenuDestinationBaseAction();
  }
}

void HomePanel::OnPointerPressed(const engine::PointerEvent& event) {
  // A copy: a kill can reach the callbacks that edit the list.
  const std::vector<engine::Ref<engine::GameObject>> ants = homeAnts;
  for (const engine::Ref<engine::GameObject>& ref : ants) {
    engine::GameObject* object = ref.get();
    // A listed object may be gone by now, so both the reference and its component are checked
    // before use.
    BaseAnts* ant = object != nullptr ? object->GetComponent<BaseAnts>() : nullptr;
    // An ant already dying is not squashed again.
    if (ant == nullptr || ant->currentAntState != AntState::kAntWalking)
      continue;
    // The loop does not stop at the first hit, so one press can squash several overlapping ants.
    if (ant->CheckCollision(event.position)) {
      ant->PlayTappedSound();
      ant->OnKilled();
    }
  }
}

void HomePanel::RemoveListed(engine::GameObject& ant) {
  // Compares by object identity; an ant that is no longer listed changes nothing, so a second call
  // does no harm.
  std::erase_if(homeAnts, [&ant](const engine::Ref<engine::GameObject>& r) { return r.Is(&ant); });
}

void HomePanel::removeHomeAntAfterCrossBaselline(engine::GameObject& ant) {
  RemoveListed(ant);
}

void HomePanel::KilledByTap(engine::GameObject& ant) {
  RemoveListed(ant);
}

void HomePanel::killAllAnt() {
  // The list is emptied before any ant is removed. Callbacks that reach RemoveListed during the
  // loop then edit the empty member, not the vector being walked.
  const std::vector<engine::Ref<engine::GameObject>> ants = std::exchange(homeAnts, {});
  for (const engine::Ref<engine::GameObject>& ref : ants) {
    if (engine::GameObject* object = ref.get()) {
      if (BaseAnts* ant = object->GetComponent<BaseAnts>())
        ant->RemoveAnt();
    }
  }
}

void HomePanel::OnFrame() {
  const PlayerPicker* open = picker.get();
  // Back leaves the game only when the player picker is not open; a panel without a picker counts
  // as having it closed.
  if (BackKeyReachesPanels() && (open == nullptr || !open->open()))
    engine::Engine::Current().application().Quit();
}

void HomePanel::OnClick_ModeButton() {
  PlayButtonSound();
  OnButtonCLick(HomePanelBtnType::ButtonModes);
  // Once per visit: the next OnCompleteTransition arms the button again.
  if (engine::Button* modes = ButtonModes.get())
    modes->RemoveListener(mode_listener_);
}

void HomePanel::OnClick_OptionButton() {
  PlayButtonSound();
  // The option button is the share button: it takes the ButtonShare case.
  OnButtonCLick(HomePanelBtnType::ButtonShare);
}

void HomePanel::OnButtonClick_Setting() {
  PlayButtonSound();
  OnButtonCLick(HomePanelBtnType::ButtonSettings);
}

void HomePanel::OnButtonClick_Back() {
  PlayButtonSound();
  OnButtonCLick(HomePanelBtnType::ButtonBack);
}

void HomePanel::OnButtonClick_LeaderBoard() {
  // Leaderboard, social and store buttons act after a 0.3 second delay, unlike the other buttons,
  // which act at once.
  StartDelayed(HomePanelBtnType::ButtonLeaderBoard);
}

void HomePanel::OnButtonClick_FacceBook() {
  StartDelayed(HomePanelBtnType::ButtonFacebook);
}

void HomePanel::OnButtonClick_Twitter() {
  StartDelayed(HomePanelBtnType::ButtonTwitter);
}

void HomePanel::OnButtonClick_Mail() {
  StartDelayed(HomePanelBtnType::ButtonMail);
}

// Only the last of several quick presses acts, so a stray second tap cannot open two pages.
void HomePanel::StartDelayed(HomePanelBtnType btnType) {
  // All four delayed buttons share this routine name, so pressing one within 0.3 seconds of
  // another cancels the earlier action.
  StopRoutine("CallAfter");
  StartRoutine("CallAfter", CallAfter(btnType));
}

engine::Routine HomePanel::CallAfter(HomePanelBtnType btnType) {
  // The sound comes ahead of the wait, so the press is not heard late.
  PlayButtonSound();
  co_await engine::WaitSeconds{kDelayedButtonSeconds};
  OnButtonCLick(btnType);
}

void HomePanel::OnButtonCLick(HomePanelBtnType btnType) {
  switch (btnType) {
    case HomePanelBtnType::ButtonModes:
      CreateMenuAnts();
      // Ends the spawning of ants and any delayed button still waiting. ModesPanelCalled has to be
      // started after this line, or it would be stopped too.
      StopAllRoutines();
      StartRoutine("ModesPanelCalled", ModesPanelCalled());
      break;
    case HomePanelBtnType::ButtonShare:
      // The action is handed to the gate as a callback instead of being run here; the social and
      // store cases do the same.
      GrownUpGate::Ask("share", [this] { Share(); });
      break;
    case HomePanelBtnType::ButtonSettings:
      ClosePanelWithTransition(Korvel::PanelId::SettingPanel);
      break;
    case HomePanelBtnType::ButtonLeaderBoard:
      if (const Players* players = Players::Instance())
        players->ShareWithLeaderboards();
      ShowAllLeaderboards();
      break;
    case HomePanelBtnType::ButtonFacebook:
      GrownUpGate::Ask("social", [this] { OpenAddress(links.socialPage1); });
      break;
    case HomePanelBtnType::ButtonTwitter:
      GrownUpGate::Ask("social", [this] { OpenAddress(links.socialPage2); });
      break;
    case HomePanelBtnType::ButtonMail:
      GrownUpGate::Ask("store", [this] { OpenStorePage(); });
      break;
    case HomePanelBtnType::ButtonBack:
      AnimateOnBackOption();
      break;
  }
}

// The store application first; where it cannot be opened, the store's web page of the game.
void HomePanel::OpenStorePage() {
  const std::string id = LowerIdentifier();
  engine::Application& app = engine::Engine::Current().application();
  // An empty result means the address was opened, so the web page is tried only after a failure.
  if (!app.OpenUrl(links.storeAppAddress + id))
    return;
  OpenAddress(links.storeWebAddress + "/store/apps/details?id=" + id);
}

engine::Routine HomePanel::ModesPanelCalled() {
  // Gives the burst 1.2 seconds on screen before the ants are cleared and the panel closes.
  co_await engine::WaitSeconds{kBurstSeconds};
  killAllAnt();
  ClosePanelWithTransition(Korvel::PanelId::ModesPanel);
}

void HomePanel::Share() {
  share::Share(kShareSubject, Translate(kShareText) + links.shareLink);
}

void HomePanel::AnimateOnBackOption() {
  // Ignores a back press while the previous swap is still sliding; a second swap would take
  // positions in mid-move as the buttons' places.
  if (!isAnimationFinished)
    return;
  if (engine::Button* option = ButtonOption.get())
    option->gameObject().SetActive(true);
  if (engine::Button* back = ButtonBack.get())
    back->gameObject().SetActive(false);
  // Has to be set before the calls below: without a Facebook button the first one runs its
  // callback at once, and setting the flag afterwards would block the back button for good.
  isAnimationFinished = false;
  // Only this horizontal swap carries the callback that sets isAnimationFinished again; the two
  // vertical ones pass none.
  AnimateButtonWithCrospond(ButtonFacebook.get(), ButtonLeaderBoard.get(), true,
                            [this] { EnableSettingsAndBackButtons(); });
  AnimateButtonWithCrospond(ButtonTwitter.get(), ButtonSettings.get(), false, {});
  AnimateButtonWithCrospond(ButtonMail.get(), nullptr, false, {});
}

// Both buttons slide to one point just off the screen; there the incoming one shows and slides
// into the outgoing one's place, and the outgoing one goes home hidden, ready to swap back.
void HomePanel::AnimateButtonWithCrospond(engine::Button* withFalse, engine::Button* withTrue,
                                          bool isHorizontal,
                                          std::function<void()> enableSettingButton) {
  if (withFalse == nullptr) {
    // With no outgoing button there is no place to swap into, so nothing moves, but the callback
    // still runs so that the caller is not left waiting.
    if (isHorizontal && enableSettingButton)
      enableSettingButton();
    return;
  }
  Korvel::PanelController* controller = Korvel::PanelController::Instance();
  const float scale = controller != nullptr ? controller->GetScaleFactor() : 1.0f;
  engine::Transform& out = withFalse->transform();
  // Taken before any tween starts, since the outgoing button's own position changes as soon as it
  // slides.
  const engine::Vec3 home = out.position();
  // The horizontal turn lies half a scaled width left of zero, the vertical one a full scaled
  // height below it. At scale 1.5, a button 200 wide turns at x = -150 and one 100 high at y =
  // -150.
  const engine::Vec3 turn = isHorizontal ? engine::Vec3{-0.5f * out.width() * scale, home.y, 0.0f}
                                         : engine::Vec3{home.x, -(out.height() * scale), 0.0f};
  tween::TweenSystem& tweens = tween::TweenSystem::Current();
  if (withTrue != nullptr) {
    // The tweens hold a Ref instead of a raw pointer, so a button destroyed during the slide is
    // found to be null when the callback runs.
    engine::Ref<engine::Button> incoming = engine::MakeRef(withTrue);
    // Two moves in a row, each lasting buttonAnimationTime: at 0.25 seconds, the callback comes
    // after about half a second.
    tweens.Move(withTrue->transform(), turn, buttonAnimationTime)
        .OnComplete([this, incoming, home, isHorizontal, end = std::move(enableSettingButton)] {
          engine::Button* in = incoming.get();
          if (in == nullptr)
            return;
          in->gameObject().SetActive(true);
          tween::TweenSystem::Current()
              .Move(in->transform(), home, buttonAnimationTime)
              .OnComplete([isHorizontal, end] {
                if (isHorizontal && end)
                  end();
              });
        });
  } else if (isHorizontal && enableSettingButton) {
    // With nothing coming in, there is no second move to wait for, so the callback runs
    // immediately.
    enableSettingButton();
  }
  engine::Ref<engine::Button> outgoing = engine::MakeRef(withFalse);
  tweens.Move(out, turn, buttonAnimationTime).OnComplete([this, outgoing, home] {
    engine::Button* gone = outgoing.get();
    if (gone == nullptr)
      return;
    gone->gameObject().SetActive(false);
    // The button returns to its place only after it is hidden. The next swap reads that position
    // as home, so leaving it at the turning point would shift the row.
    tween::TweenSystem::Current().Move(gone->transform(), home, buttonAnimationTime);
  });
}
