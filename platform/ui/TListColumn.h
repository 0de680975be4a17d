/*
 * Declares a list view column as a collection item whose state lives in plain fields with getters
 * and setters. Only the caption, width, alignment and auto-size setters call Changed(). MinWidth,
 * MaxWidth and ImageIndex are stored without any notification.
 */
#pragma once
// A column of a report-style list view: caption, width and alignment.

#include "TCollection.h"
#include "UiTypes.h"

class TListColumn : public TCollectionItem {
 public:
  // The collection is passed straight to TCollectionItem.
  explicit TListColumn(TCollection* collection) : TCollectionItem(collection) {}

  static const ClassInfo& StaticClass();
  const ClassInfo& ClassType() const override { return StaticClass(); }

  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  int GetWidth() const { return FWidth; }
  void SetWidth(int width);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  int GetMinWidth() const { return FMinWidth; }
  void SetMinWidth(int width) { FMinWidth = width; }
  int GetMaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int width) { FMaxWidth = width; }
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index) { FImageIndex = index; }

 private:
  std::string FCaption;
  // These initializers must stay in step with the defaults registered in StaticClass.
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  int FMinWidth = 0;
  int FMaxWidth = 0;
  // -1 means no image, the same default that StaticClass registers.
  int FImageIndex = -1;
};
