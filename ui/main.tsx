import './assets/firstFrame.css';

// The document already shows the loading screen (index.html is written with it), styled by the small sheet
// of the first frame. React, the app and the rest of the styles are read only once that frame is painted,
// so neither the bundle nor the whole stylesheet holds it back (the app's styles come in before it first
// renders); the timer starts them anyway in a window that paints no frames because it is not on screen.
const root = document.getElementById('root');
if (root) {
  let started = false;
  const start = () => {
    if (started) return;
    started = true;
    void import('./shell/renderApp').then(({ renderApp }) => renderApp(root));
  };
  requestAnimationFrame(() => setTimeout(start));
  setTimeout(start, 250);
}
