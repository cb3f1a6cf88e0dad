/** The collapsed steps to a Strava bulk export, under the import card's introduction. */
export function ImportHowTo() {
  return (
    <details className="import-how">
      <summary>How to get your Strava export</summary>
      <ol>
        <li>
          On strava.com (web), open <b>Settings → My Account</b>.
        </li>
        <li>
          Under <i>Download or delete your account</i>, click <b>Get started</b>, then <b>Request your archive</b>.
        </li>
        <li>Strava emails a link within a few hours. Download the zip, then pick it here (or unzip it and pick the folder).</li>
      </ol>
      <p className="small muted">
        Apple Watch: runs recorded with the Workout app reach Strava through its iPhone app. Until the Paceloom iPhone
        app arrives, import a new export (or single files exported from Strava) to bring recent runs in.
      </p>
    </details>
  );
}
