import './assets/styles.css';

// The document already shows the loading screen (index.html is written with it). React and the app are
// read only once that frame is painted, so the size of the bundle never holds it back; the timer starts
// them anyway in a window that paints no frames because it is not on screen.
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
