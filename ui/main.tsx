import './assets/firstFrame.css';
import { askEarly } from './platform/ipc';

// The document already shows the loading screen (index.html is written with it), styled by the small sheet
// of the first frame. Two reads start at once, each carried while the other, and WebKit, work: the app's
// code (React, the app and the rest of the styles, which come in before it first renders), asked for first
// so that it does not queue behind the list; then the activities, the one large read, which the core read
// ahead as the program started. The app's first load takes that answer.
const root = document.getElementById('root');
if (root) {
  void import('./shell/renderApp').then(({ renderApp }) => renderApp(root));
  askEarly('list_activities');
}
