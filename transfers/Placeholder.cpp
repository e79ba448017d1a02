namespace transfers {}
