#pragma once
// The part of a backend for edits (TCustomEdit and its kinds): what their native window holds
// beyond the text, the selection. Positions and lengths count characters; a selection of no
// characters is the caret. See Backend.h for when the calls come.

class TCustomEdit;

class EditBackend {
 public:
  virtual ~EditBackend() = default;

  virtual void SetSelection(TCustomEdit&, int /*start*/, int /*length*/) {}
  // The selection the native window holds; false when it keeps none.
  virtual bool GetSelection(TCustomEdit&, int& /*start*/, int& /*length*/) { return false; }
};
