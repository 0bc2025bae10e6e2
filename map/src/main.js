// The map page. Coastlines are SVG; with many stations the dots and paths go
// to canvases above them, since a hundred thousand SVG nodes would crawl.
// Everything the page needs is bundled in: it must work from a folder with
// no network and no server. The state and its rules are in controller.js,
// what is drawn in screen.js, and page.js puts them together.

import { startPage } from './page.js';

startPage(window);
