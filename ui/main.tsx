import './assets/firstFrame.css';
import { askEarly } from './platform/ipc';
import { todayIso } from './platform/widgets/today';
import { startupReads } from './shell/data/startupReads';
import { showKeptFirstScreen } from './shell/firstScreen/keptFirstScreen';

// The document already shows the loading screen (index.html is written with it), styled by the small sheet
// of the first frame. The first thing asked for is the first screen the page last drew, which the core keeps
// while the store is unchanged: painted at once, in front of the page, it shows the data until the app's own
// screen with them is committed. Then every read of the app's first load, the activities last, the one large
// read, which the core read ahead as the program started, and the app's code (React, the app and the rest
// of the styles, which come in before it first renders): they are carried while WebKit works, and the app's
// first load takes these answers. The app renders once the kept screen, if any, is in place, so that its
// first frame never shows in front of it. Read only after the kept screen was painted, the code put the
// page's own screen 100–200 ms later and the kept screen no sooner.
const root = document.getElementById('root');
if (root) {
  const keptScreen = showKeptFirstScreen(root);
  for (const [command, args] of startupReads(todayIso())) askEarly(command, args);
  const app = import('./shell/renderApp');
  void Promise.all([app, keptScreen]).then(([{ renderApp }]) => renderApp(root));
}
