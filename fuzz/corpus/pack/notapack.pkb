this is not an archive
