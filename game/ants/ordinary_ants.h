// The five one-tap ant kinds: one table-driven base and a small class per kind.
#pragma once

#include <array>
#include <string>

#include "game/ants/base_ants.h"
#include "game/shell/enum_names.h"

// The pictures of one look of a kind, by ant-atlas name.
struct AntLook {
  const char* first;
  std::array<const char*, 3> run;
  const char* death;
};

// Everything that tells one ordinary kind from another.
struct OrdinaryAntKind {
  AntType type;
  int normalPoints;
  int kidsPoints;
  AntLook normal;
  AntLook kids;
  // The look ChangeToKidAnt switches to.
  AntLook alternative;
};

class OrdinaryAnts : public BaseAnts {
 public:
  void ChangeToKidAnt() override;
  const OrdinaryAntKind& kind() const { return kind_; }

 protected:
  explicit OrdinaryAnts(const OrdinaryAntKind& kind) : kind_(kind) {}

  // Adds the component of kind `Kind` to a basic ant and sets it up for the mode.
  template <class Kind>
  static engine::GameObject& Make(AntMode antMode) {
    engine::GameObject& object = CreateBasicAnt();
    OrdinaryAnts& ant = object.AddComponent<Kind>();
    ant.Initialize(antMode);
    object.SetName(std::string(EnumName(ant.Type_())));
    return object;
  }

 private:
  void Initialize(AntMode antMode);
  void ShowLook(const AntLook& look);

  const OrdinaryAntKind& kind_;
};

class RedAnts final : public OrdinaryAnts {
 public:
  RedAnts();
  static engine::GameObject& Create(AntMode antMode) { return Make<RedAnts>(antMode); }
};

class MulticolorBlueAnts final : public OrdinaryAnts {
 public:
  MulticolorBlueAnts();
  static engine::GameObject& Create(AntMode antMode) { return Make<MulticolorBlueAnts>(antMode); }
};

class OragneGreenAnts final : public OrdinaryAnts {
 public:
  OragneGreenAnts();
  static engine::GameObject& Create(AntMode antMode) { return Make<OragneGreenAnts>(antMode); }
};

class PurpleAnts final : public OrdinaryAnts {
 public:
  PurpleAnts();
  static engine::GameObject& Create(AntMode antMode) { return Make<PurpleAnts>(antMode); }
};

class BlackYellowAnts final : public OrdinaryAnts {
 public:
  BlackYellowAnts();
  static engine::GameObject& Create(AntMode antMode) { return Make<BlackYellowAnts>(antMode); }
};
