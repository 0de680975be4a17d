#pragma once
// A class of controller that GetController can create: its name and how to make one. The library
// registers the one it creates in DLLControllerClass while it starts.

class TDLLBaseController;

struct TControllerClass {
  const char* Name;
  TDLLBaseController* (*Create)();
};

// The controller class GetController creates; empty until a controller module registers one.
extern const TControllerClass* DLLControllerClass;
