/*
 * Keeps the last image and background colour, and each change asks for a repaint that fills the
 * background and draws the image unscaled at the top-left. A close is refused and reported through
 * OnCloseRequest.
 */
#include "TImageView.h"

#include <QCloseEvent>
#include <QPainter>

TImageView::TImageView(QWidget* parent) : QWidget(parent), FBackground(Qt::lightGray) {}

void TImageView::SetImage(QImage image) {
  FImage = std::move(image);
  update();
}

void TImageView::SetBackground(const QColor& color) {
  if (color == FBackground) return;
  FBackground = color;
  update();
}

void TImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FBackground);
  if (!FImage.isNull()) painter.drawImage(0, 0, FImage);
}

void TImageView::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (OnCloseRequest) OnCloseRequest();
}
