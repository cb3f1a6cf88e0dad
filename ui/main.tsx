import './assets/firstFrame.css';
import { askEarly } from './platform/ipc';
import { installPageImmediate } from './platform/pageImmediate';
import { todayIso } from './platform/widgets/today';
import { startupReads } from './shell/data/startupReads';

// React comes with the app's chunk, read below: its scheduler finds the page's own setImmediate as it starts.
installPageImmediate(window);

// The document already shows the loading screen (index.html is written with it), styled by the small sheet
// of the first frame. Then every read of the app's first load, the activities last, the one large read,
// which the core read ahead as the program started: they are carried while WebKit works, and the app's
// first load takes these answers. Then the app's code (React, the app and the rest of the styles, which come
// in before it first renders).
const root = document.getElementById('root');
if (root) {
  for (const [command, args] of startupReads(todayIso())) askEarly(command, args);
  void import('./shell/renderApp').then(({ renderApp }) => renderApp(root));
}
