#!/bin/sh
# Writes the least data folder the program starts on into the folder given: a manifest whose "Init"
# group holds the three images the start-up fills its globals from.
data="$1"
# One white pixel serves all three images.
mkdir -p "$data/properties" "$data/images"
printf '\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\000\001\000\000\000\001\010\006\000\000\000\037\025\304\211\000\000\000\013\111\104\101\124\170\234\143\370\017\004\000\011\373\003\375\373\136\153\053\000\000\000\000\111\105\116\104\256\102\140\202' > "$data/images/white.png"
{
  printf '<ResourceManifest>\n  <Resources id="Init">\n'
  for id in IMAGE_BLANK IMAGE_MOLVANE_LOGO IMAGE_PARTNER_LOGO; do
    printf '    <Image id="%s" path="images/white"/>\n' "$id"
  done
  printf '  </Resources>\n</ResourceManifest>\n'
} > "$data/properties/resources.xml"
