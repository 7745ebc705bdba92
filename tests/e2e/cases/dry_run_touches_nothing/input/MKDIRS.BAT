MD /msg/old
