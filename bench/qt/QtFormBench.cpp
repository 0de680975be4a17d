// qt_form_bench: what building the assembly-order form costs with real windows. Medians of warm
// runs in one process: the form built from its description with its native windows through the Qt
// backend (the widgets of hidden controls and of pages not chosen are made when they first show,
// as when a person opens the form); the same and then every page of every page control shown once
// (all widgets made); the same headless; and QUiLoader building a .ui form with the same widgets,
// nesting, geometry and texts (generated from the form itself, all widgets made). The goals: the
// Qt backend within 1.5 times QUiLoader, headless within 1.0 times.
//
// Run: QT_QPA_PLATFORM=offscreen qt_form_bench [runs]
#include <QApplication>
#include <QBuffer>
#include <QUiLoader>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackendBridge.h"
#include "TButton.h"
#include "TButtonControl.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TCustomEdit.h"
#include "TCustomGroupBox.h"
#include "TForm.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TListView.h"
#include "TMemo.h"
#include "TPageControl.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "TfrmZelr07.h"

using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0 : samples[samples.size() / 2];
}

// A few unmeasured runs, then `runs` measured ones; milliseconds.
std::vector<double> Measure(int runs, const std::function<void()>& body) {
  for (int i = 0; i < 3; ++i) body();
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    body();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return samples;
}

// The Qt class that stands for a control in the .ui form, as the backend picks its widget.
const char* QtClassOf(const TControl& control) {
  if (dynamic_cast<const TMemo*>(&control)) return "QPlainTextEdit";
  if (dynamic_cast<const TCustomEdit*>(&control)) return "QLineEdit";
  if (dynamic_cast<const TComboBox*>(&control)) return "QComboBox";
  if (dynamic_cast<const TListBox*>(&control)) return "QListWidget";
  if (dynamic_cast<const TListView*>(&control)) return "QTreeWidget";
  if (dynamic_cast<const TCheckBox*>(&control)) return "QCheckBox";
  if (dynamic_cast<const TButton*>(&control)) return "QPushButton";
  if (dynamic_cast<const TButtonControl*>(&control)) return "QRadioButton";
  if (dynamic_cast<const TCustomGroupBox*>(&control)) return "QGroupBox";
  if (dynamic_cast<const TPanel*>(&control)) return "QLabel";
  if (dynamic_cast<const TLabel*>(&control)) return "QLabel";
  if (dynamic_cast<const TSpeedButton*>(&control)) return "QPushButton";
  return "QWidget";
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

void WriteWidget(const TControl& control, std::string& ui, int& count, int& serial) {
  ++count;
  std::string name = control.GetName();
  if (name.empty()) name = std::string("w").append(std::to_string(serial++));
  const std::string kind = QtClassOf(control);
  for (const std::string& piece : {std::string("<widget class=\""), kind, std::string("\" name=\""), Escaped(name),
                                   std::string("\"><property name=\"geometry\"><rect><x>")})
    ui.append(piece);
  for (const std::string& piece :
       {std::to_string(control.GetLeft()), std::string("</x><y>"), std::to_string(control.GetTop()),
        std::string("</y><width>"), std::to_string(control.GetWidth()), std::string("</width><height>"),
        std::to_string(control.GetHeight()), std::string("</height></rect></property>")})
    ui.append(piece);
  const bool titled = kind == "QGroupBox";
  const bool texted = kind != "QWidget" && kind != "QComboBox" && kind != "QListWidget" && kind != "QTreeWidget";
  if (titled || texted) {
    ui.append(titled ? "<property name=\"title\"><string>" : "<property name=\"text\"><string>");
    ui.append(Escaped(control.GetText()));
    ui.append("</string></property>");
  }
  if (auto* parent = dynamic_cast<const TWinControl*>(&control))
    for (int i = 0; i < parent->ControlCount(); ++i) WriteWidget(*parent->Controls(i), ui, count, serial);
  ui.append("</widget>");
}

// The .ui form equivalent to the form: every control a widget of its kind, nested as it is.
QByteArray UiFormOf(const TForm& form, int& count) {
  std::string ui = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>Form</class>";
  int serial = 0;
  WriteWidget(form, ui, count, serial);
  ui += "</ui>";
  return QByteArray::fromStdString(ui);
}

void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void CollectPageControls(const TComponent& owner, std::vector<TPageControl*>& controls) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (auto* pages = dynamic_cast<TPageControl*>(owner.Components(i))) controls.push_back(pages);
    CollectPageControls(*owner.Components(i), controls);
  }
}

// Shows every page of every page control once, then the first pages again.
void VisitPages(TForm& form) {
  std::vector<TPageControl*> controls;
  CollectPageControls(form, controls);
  for (TPageControl* pages : controls) {
    const int active = pages->GetActivePageIndex();
    for (int page = 0; page < pages->PageCount(); ++page) pages->SetActivePageIndex(page);
    pages->SetActivePageIndex(active);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  std::string error;
  std::unique_ptr<BackendBridge> bridge = BackendBridge::Load("libkw_ui_qt.so", error);
  if (!bridge) {
    std::fprintf(stderr, "qt_form_bench: %s\n", error.c_str());
    return 3;
  }
  auto build = [] {
    auto* form = static_cast<TForm*>(TfrmZelr07::StaticClass().Create(nullptr));
    form->HandleNeeded();
    return form;
  };

  SetBackend(bridge.get());
  const std::vector<double> qt = Measure(runs, [&] {
    TForm* form = build();
    bridge->ProcessEvents();  // the toolkit's posted events, and the labels' widgets
    delete form;
    Flush();
  });
  const std::vector<double> qtAllPages = Measure(runs, [&] {
    TForm* form = build();
    VisitPages(*form);
    bridge->ProcessEvents();
    delete form;
    Flush();
  });
  SetBackend(nullptr);
  const std::vector<double> headless = Measure(runs, [&] { delete build(); });

  int widgets = 0;
  TForm* sample = build();
  const QByteArray ui = UiFormOf(*sample, widgets);
  delete sample;
  QUiLoader loader;
  const std::vector<double> uiLoader = Measure(runs, [&] {
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    QWidget* form = loader.load(&buffer);
    QApplication::processEvents();  // what the toolkit posted settles, as the backend lets it
    delete form;
    Flush();
  });

  const double q = Median(qt), a = Median(qtAllPages), h = Median(headless), u = Median(uiLoader);
  std::printf("assembly-order form, %d widgets, medians of %d warm runs\n", widgets, runs);
  std::printf("Qt backend (as first shown):    %8.3f ms\n", q);
  std::printf("Qt backend, every page shown:   %8.3f ms\n", a);
  std::printf("headless:                       %8.3f ms\n", h);
  std::printf("QUiLoader, equivalent .ui form: %8.3f ms\n", u);
  std::printf("Qt backend / QUiLoader:         %8.2f x  (goal <= 1.5)\n", u > 0 ? q / u : 0.0);
  std::printf("every page shown / QUiLoader:   %8.2f x\n", u > 0 ? a / u : 0.0);
  std::printf("headless / QUiLoader:           %8.2f x  (goal <= 1.0)\n", u > 0 ? h / u : 0.0);
  // The Qt figure includes building the form itself (the headless figure); what the widgets add:
  std::printf("widgets' own share (Qt - headless) / QUiLoader: %5.2f x\n", u > 0 ? (q - h) / u : 0.0);
  return 0;
}
