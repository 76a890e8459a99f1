# The program's X on machine axis 2, its Y on machine axis 0
X-CODE = Z
Y-CODE = X
Z-CODE = Y
