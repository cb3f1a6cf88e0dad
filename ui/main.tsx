import './assets/firstFrame.css';
import { askEarly } from './platform/ipc';
import { todayIso } from './platform/widgets/today';
import { startupReads } from './shell/data/startupReads';
import { showKeptFirstScreen } from './shell/firstScreen/keptFirstScreen';

// The document already shows the loading screen (index.html is written with it), styled by the small sheet
// of the first frame. The first thing asked for is the first screen the page last drew, which the core keeps
// while the store is unchanged: painted at once, in front of the page, it shows the data until the app's own
// screen with them is committed. Then every read of the app's first load, the activities last, the one large
// read, which the core read ahead as the program started: they are carried while the app's code, and
// WebKit, work, and the app's first load takes these answers. The app's code (React, the app and the rest of
// the styles, which come in before it first renders) is read once the kept screen is painted, or at once
// when there is none.
const root = document.getElementById('root');
if (root) {
  const keptScreen = showKeptFirstScreen(root);
  for (const [command, args] of startupReads(todayIso())) askEarly(command, args);
  void keptScreen
    .then((shown) => (shown ? afterNextPaint() : undefined))
    .then(() => import('./shell/renderApp'))
    .then(({ renderApp }) => renderApp(root));
}

function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}
