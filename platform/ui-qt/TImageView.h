#pragma once
// A widget that shows pixels painted elsewhere over a plain background: owner-painted controls,
// containers and the client area of top-level windows. A top-level one reports its frame's close
// button instead of closing.

#include <QImage>
#include <QWidget>

#include <functional>

class TImageView : public QWidget {
 public:
  explicit TImageView(QWidget* parent);

  void SetImage(QImage image);
  void SetBackground(const QColor& color);
  // Called when the user asks to close the window; the window stays until it is hidden.
  std::function<void()> OnCloseRequest;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QImage FImage;
  QColor FBackground;
};
