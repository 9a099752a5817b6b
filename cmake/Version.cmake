# The product's version: the one place it is written. The DLL's version
# resource, appatlas-cli --version, the package file names and the package
# configuration's version all come from here.
set(APPATLAS_VERSION 1.0.0)
