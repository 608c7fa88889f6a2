// A component that writes every hook it receives into a shared journal, for life-cycle tests.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/ui/pointer_handler.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

// Appends a short tagged string for each hook received to a journal that the caller owns. Several
// recorders can share one journal, so a test checks the order of events across objects by
// comparing a single vector. The journal is held by reference and must therefore outlive any hook
// call.
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void OnCreated() override { Note("created"); }
  void OnFirstFrame() override { Note("first"); }
  void OnActivated() override { Note("activated"); }
  void OnDeactivated() override { Note("deactivated"); }
  void OnFrame() override { Note("frame"); }
  void OnQuit() override { Note("quit"); }

 protected:
  void Note(const std::string& what) { journal_.push_back(tag_ + ":" + what); }

 private:
  Journal& journal_;
  std::string tag_;
};

// Takes presses and releases, noting where they happened.
class PointerRecorder : public Component, public PointerHandler {
 public:
  PointerRecorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  // The pointer id is part of the entry, so tests with several pointers can tell whose press
  // arrived.
  void OnPointerPressed(const PointerEvent& e) override {
    journal_.push_back(tag_ + ":press" + std::to_string(e.pointerId));
  }
  // With tag "high", pointer 2 released over the object it pressed gives "high:release2:over".
  void OnPointerReleased(const PointerEvent& e) override {
    journal_.push_back(tag_ + ":release" + std::to_string(e.pointerId) +
                       (e.overPressTarget ? ":over" : ":away"));
  }

 private:
  Journal& journal_;
  std::string tag_;
};

}  // namespace engine::testing
