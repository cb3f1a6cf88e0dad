import './assets/firstFrame.css';
import { askEarly } from './platform/ipc';
import { installPageImmediate } from './platform/pageImmediate';
import { todayIso } from './platform/widgets/today';
import { startupReads } from './shell/data/startupReads';
import { showKeptFirstScreen } from './shell/firstScreen/keptFirstScreen';

// React comes with the app's chunk, read below: its scheduler finds the page's own setImmediate as it starts.
installPageImmediate(window);

// The document already shows the loading screen (index.html is written with it), styled by the small sheet
// of the first frame. While the store is unchanged since the page last drew its first screen, the core
// writes that screen into the document: painted at once, in front of the page, it shows the data until the
// app's own screen with them is committed. Then every read of the app's first load, the activities last,
// the one large read, which the core read ahead as the program started: they are carried while WebKit
// works, and the app's first load takes these answers. Then the app's code (React, the app and the rest of
// the styles, which come in before it first renders). With a kept screen the code is read once that screen
// is painted: evaluating it is one long task, which the kept screen's frame waited behind, and the page's
// own screen came no sooner for it. The app renders once the kept screen, if any, is in place, so that its
// first frame never shows in front of it.
const root = document.getElementById('root');
if (root) {
  const keptScreen = showKeptFirstScreen(root);
  for (const [command, args] of startupReads(todayIso())) askEarly(command, args);
  void keptScreen
    .then((shown) => (shown ? afterThePaint() : undefined))
    .then(() => import('./shell/renderApp'))
    .then(({ renderApp }) => renderApp(root));
}

/** Resolves in the first task after the next frame is painted. */
function afterThePaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}
