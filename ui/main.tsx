import './assets/firstFrame.css';
import { askEarly } from './platform/ipc';
import { todayIso } from './platform/widgets/today';
import { startupReads } from './shell/data/startupReads';
import { showKeptFirstScreen } from './shell/firstScreen/keptFirstScreen';

// The document already shows the loading screen (index.html is written with it), styled by the small sheet
// of the first frame. The reads start at once, carried while the app's code, and WebKit, work: the app's
// code (React, the app and the rest of the styles, which come in before it first renders), asked for first
// so that it does not queue behind the reads; then every read of the app's first load, the activities last,
// the one large read, which the core read ahead as the program started. The app's first load takes these
// answers. Before the reads, the first screen the page last drew, which the core still has while the store
// is unchanged: it is painted at once, and the app renders behind it until its own screen with the data is
// committed.
const root = document.getElementById('root');
if (root) {
  const app = import('./shell/renderApp');
  const keptScreen = showKeptFirstScreen(root);
  for (const [command, args] of startupReads(todayIso())) askEarly(command, args);
  void Promise.all([app, keptScreen]).then(([{ renderApp }]) => renderApp(root));
}
