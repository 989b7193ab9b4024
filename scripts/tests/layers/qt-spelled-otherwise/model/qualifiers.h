// Named as Qt names its headers, but ours.
