#pragma once
// A piece the player drags onto the board: the figure slots, the merge board's next-piece holder
// and the next ring piece. It owns the lift (grow to full size and slide to verticalOffset above
// the finger, which holds the lowest brick), the drag (follow the finger) and the glide home on a
// release. What a release means is the piece's own business (its events tell the mode, which
// takes the bricks or leaves them); a piece the mode destroyed on release does not glide.
// A press during a glide lifts the piece from where it is drawn, so it never jumps.
// An empty piece does not move, a blocked one ignores presses, drags and releases, and the
// piece is drawn at targetPosition + currentOffset. Home position and scale are taken when it
// starts (or is first touched), so the builder lays it out and sets verticalOffset first. Its
// bricks take no raycasts of their own: the piece's own graphic receives the touches.
#include <vector>

#include "board/brick.h"
#include "engine/event_system.h"
#include "engine/object.h"
#include "engine/tween.h"

class DraggablePiece : public eng::Component,
                       public eng::IPointerDownHandler,
                       public eng::IBeginDragHandler,
                       public eng::IDragHandler,
                       public eng::IPointerUpHandler,
                       public eng::IPointerClickHandler {
 public:
  float verticalOffset = 0.f;
  // The piece's bricks, children of the piece; the mode fills and empties the list.
  std::vector<eng::Ref<Brick>> bricks;

  bool IsBlocked() const { return isBlocked; }
  void SetIsBlocked(bool value) { isBlocked = value; }
  // Back home at once, at the home scale, with its moves stopped.
  virtual void ResetPosition();

  void Start() override;
  void Update() override;
  void OnPointerDown(eng::PointerEventData& e) final;
  void OnBeginDrag(eng::PointerEventData& e) final;
  void OnDrag(eng::PointerEventData& e) final;
  void OnPointerUp(eng::PointerEventData& e) final;
  void OnPointerClick(eng::PointerEventData& e) final;

  // State, readable by the mode and the tests.
  eng::Vector2 offset;  // (0, verticalOffset): where the lift ends, against the finger point
  eng::Vector2 cachedPosition;
  eng::Vector3 cachedScale{1, 1, 1};
  eng::Vector2 targetPosition;  // the finger point, or home
  eng::Vector2 currentOffset;   // animated between the lift and home
  bool isBlocked = false;

 protected:
  enum class LiftOn { Press, DragStart };
  explicit DraggablePiece(LiftOn liftOn) : liftOn_(liftOn) {}

  bool HasBricks() const;
  // What a piece adds to each step. A press or a drag start on an unblocked piece comes before
  // its lift; a release of an unblocked piece before its glide home, and returns true when the
  // piece kept the release for itself (a tap) and stays where it is; a click comes blocked or not.
  virtual void OnPressed() {}
  virtual void OnDragStarted() {}
  virtual void OnLifted() {}
  virtual bool OnReleased() = 0;
  virtual void OnClicked() {}
  // Takes the home place from the laid-out rectangle and the fields, once.
  virtual void TakeHome();
  // Stops every move of the piece before it glides home or is put home.
  virtual void StopRoutines();

 private:
  void Cache();
  void Lift(const eng::PointerEventData& e);
  void GlideHome();
  void MoveOffset(eng::Vector2 from, eng::Vector2 to);
  void Place();
  bool IsGone() const;
  eng::Vector2 FingerPoint(const eng::PointerEventData& e) const;

  LiftOn liftOn_;
  bool cached_ = false;
  eng::Ref<eng::RectTransform> rect_;
  eng::Tween move_, scale_;
};
