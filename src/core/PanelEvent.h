#pragma once
#include "core/GameEventBase.h"
#include "platform/engine/Event.h"

namespace hw {

// Opens and closes a panel: one show listener and one hide listener. Showing a shown panel or
// hiding a hidden one does nothing. A side's first registration stays until the scene's
// collector clears the event; later registrations on that side are ignored.
class PanelEvent : public GameEventBase {
 public:
  using Listener = Event<>::Callback;

  virtual void Show();  // when hidden: the show listener, then shown
  virtual void Hide();  // when shown: the hide listener, then hidden

  void RegisterShowListener(Listener callback);
  void RegisterHideListener(Listener callback);

  bool HasListener() const override { return showListener.call || hideListener.call; }
  void Clear() override;

 protected:
  bool RunOnce() const override { return true; }

  Listener showListener;  // empty `call`: none
  Listener hideListener;
};

}  // namespace hw
