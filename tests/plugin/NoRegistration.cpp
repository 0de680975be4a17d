// A plug-in library assembled without registering a controller class or a report form class.
