~Version
 NULL.   -999.25 : NULL VALUE
~Curve
~A  DEPTH  GR
 10.0  55.5
 10.5  -999.25
 11.0  -9999
 -11.5  60
