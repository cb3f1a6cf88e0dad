import { useRef, useState } from 'react';
import type { Finding } from '../../engine/checks/finding';
import { dateProblem } from '../../engine/dates/dateInput';
import { formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import type { PlanPart } from '../../engine/edits/changes';
import { goalDistanceLabels, goalDistanceM, generateLibraryPlan } from '../../engine/library/planLibrary';
import { newId } from '../../engine/plan/plan';
import { type PlanMerge, planHoldsMerge } from '../../engine/share/mergePlanFile';
import { buildPlanFile, type PlanFile, planFileFromParts, shareFileText } from '../../engine/share/planFile';
import { buildProgressFile, type ProgressFile } from '../../engine/share/progressFile';
import type { Goal, Plan, Race } from '../../engine/types';
import { commands } from '../../platform/commands';
import type { ShareProgress } from '../../engine/viewInputs';
import { errorText } from '../../platform/ipc';
import { shellServices } from '../../platform/services';
import { useEscapeLayer } from '../../platform/hooks/useEscapeLayer';
import { useSingleRun } from '../../platform/hooks/useSingleRun';
import { firstStop } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { useTakesFocus } from '../../platform/hooks/useTakesFocus';
import { PlanPreview } from './PlanPreview';
import { ProgressPreview } from './ProgressPreview';
import { SendPlanTab, athletePlanShape, defaultPlanTitle, initialSendPlanForm, sendPlanDateFault, type SendPlanForm } from './SendPlanTab';
import { openShareFile, planDialog, progressFilter, saveShareFile, type ShareIo } from './shareFiles';
import { athleteNumbersProblem, athletePlanProblem, progressFileDefaultName, progressWeekChoices, savedPlanMessage } from './shareTexts';
import { countOf } from '../../engine/numbers/shown';

export interface ShareCardProps {
  plan: Plan;
  today: string;
  checksFor: (plan: Plan) => Finding[];
  progress?: ShareProgress;
  /** True once the whole plan was stored; a refusal is shown by the caller. */
  onAccept: (before: PlanPart, after: PlanPart, label: string) => Promise<boolean>;
  onClose: () => void;
  /** The dialogs and file commands; the desktop's own unless a test hands in others. */
  io?: ShareIo;
}

const desktopIo: ShareIo = { shell: shellServices, readShareFile: commands.readShareFile, writeShareFile: commands.writeShareFile };

type Tab = 'send' | 'progress' | 'open';
const tabs: { id: Tab; label: string }[] = [
  { id: 'send', label: 'Send a plan' },
  { id: 'progress', label: 'Send my progress' },
  { id: 'open', label: 'Open a file' },
];

/** The plan file to send, or the message that stops it. */
function planFileFor(form: SendPlanForm, plan: Plan, today: string): PlanFile | string {
  const from = form.name.trim() || undefined;
  const dateFault = sendPlanDateFault(form, today);
  if (dateFault !== null) return dateFault.text;
  if (form.mode === 'mine' && (form.from === '' || form.to === '')) return dateProblem('The “From” week', 'invalid', { required: true }) ?? '';
  if (form.mode === 'mine') return buildPlanFile(plan, form.from, form.to, { title: form.title.trim() || defaultPlanTitle, from, exportedAt: today });
  const shape = athletePlanShape(form, today);
  const problem = athletePlanProblem(form.raceName, form.raceDay, today, shape.toRace);
  if (problem) return problem;
  // The button is off while the target time is refused at its field; no file leaves without the typed target.
  if (shape.targetRefusal !== null) return shape.targetRefusal;
  const numbers = athleteNumbersProblem(form);
  if (numbers) return numbers;
  const raceName = form.raceName.trim();
  const library = generateLibraryPlan({ distance: form.distance, weeks: shape.weeks, peakKm: shape.peak, raceDate: form.raceDay, currentKm: shape.currentKm });
  const race: Race = { id: newId('r'), name: raceName, date: form.raceDay, lane: 'run', distanceM: goalDistanceM[form.distance], priority: 'A' };
  const goals: Goal[] =
    shape.targetS !== null && shape.targetS > 0
      ? [{ kind: 'race', id: newId('g'), label: `${formatTime(shape.targetS)} at ${raceName}`, raceId: race.id, targetTimeS: shape.targetS }]
      : [];
  const title = `${goalDistanceLabels[form.distance]} plan for ${raceName}`;
  return planFileFromParts(library.blocks, [race], goals, { title, from, exportedAt: today });
}

/** The message line speaks of the last action of one tab, and only while what it spoke of is unchanged. */
interface TabMessage {
  tab: Tab;
  text: string;
  /** The merge of an accepted file: the message stands while the plan holds it (an undo takes it out). */
  merged?: PlanMerge;
}

/** The work of a press, which may leave a message on its tab. */
type MessageFlow = (setMessage: (text: string, merged?: PlanMerge) => void) => Promise<void>;

export function ShareCard({ plan, today, checksFor, progress, onAccept, onClose, io = desktopIo }: ShareCardProps) {
  const [tab, setTab] = useState<Tab>('send');
  const [message, setTabMessage] = useState<TabMessage | null>(null);
  const [form, setFormState] = useState(() => initialSendPlanForm(today));
  const [progressName, setProgressNameState] = useState('');
  const [progressWeeks, setProgressWeeksState] = useState(8);
  const [planFile, setPlanFile] = useState<PlanFile | null>(null);
  const [progressFile, setProgressFile] = useState<ProgressFile | null>(null);
  const accepting = useSingleRun();
  const fileDialog = useSingleRun();
  const root = useRef<HTMLElement>(null);
  useTakesFocus(root);
  // Choosing a file, accepting, cancelling and closing each take their own button away: the keyboard goes
  // on to what takes its place (the preview, or "Choose a .paceloom file…" again).
  const handOffFocus = useFocusHandOff();
  const openArea = useRef<HTMLDivElement>(null);
  const chooseButton = useRef<HTMLButtonElement>(null);
  const backToChoose = () => handOffFocus(() => chooseButton.current ?? firstStop(openArea.current));
  useEscapeLayer('layer', true, onClose);

  const clearMessageOf = (of: Tab) => setTabMessage((current) => (current?.tab === of ? null : current));
  // A changed field changes what the message was about: "1 week away" no longer holds once the race day moves.
  const setForm = (next: SendPlanForm) => {
    setFormState(next);
    clearMessageOf('send');
  };
  const setProgressName = (name: string) => {
    setProgressNameState(name);
    clearMessageOf('progress');
  };
  const setProgressWeeks = (weeks: number) => {
    setProgressWeeksState(weeks);
    clearMessageOf('progress');
  };

  const run = async (of: Tab, flow: MessageFlow) => {
    const setMessage = (text: string, merged?: PlanMerge) => setTabMessage({ tab: of, text, merged });
    setTabMessage(null);
    try {
      await flow(setMessage);
    } catch (error) {
      setMessage(errorText(error));
    }
  };

  // One file dialog and its write at a time: a second press before the first dialog shows opens no other.
  const runFileDialog = (of: Tab, flow: MessageFlow) => fileDialog.run(() => run(of, flow));

  const savePlan = () =>
    runFileDialog('send', async (setMessage) => {
      const file = planFileFor(form, plan, today);
      if (typeof file === 'string') return setMessage(file);
      if (file.blocks.length === 0) return setMessage('Nothing to send: no blocks in those weeks.');
      const path = await saveShareFile(io, planDialog(file.title), shareFileText(file));
      if (path !== null) setMessage(savedPlanMessage(file.title, file.blocks.length, file.races.length));
    });

  const saveProgress = () =>
    runFileDialog('progress', async (setMessage) => {
      if (!progress) return setMessage('Your activities are still loading.');
      const athlete = progressName.trim();
      const file = buildProgressFile({ ...progress, plan, today, weeks: progressWeeks, athlete });
      const dialog = { title: 'Save the progress file', defaultPath: progressFileDefaultName(athlete, today), filters: [progressFilter] };
      const path = await saveShareFile(io, dialog, shareFileText(file));
      if (path !== null) setMessage(`Saved your progress for ${countOf(progressWeeks, 'week')}. Send the file to your coach.`);
    });

  const openFile = () =>
    runFileDialog('open', async () => {
      // The preview's first stop once the preview has taken the choose button's place: while that button is
      // still there (a message taken away first, or the dialog cancelled) the focus is where it should be.
      handOffFocus(() => (chooseButton.current ? null : firstStop(openArea.current)));
      const opened = await openShareFile(io, today);
      if (opened === null) return;
      setPlanFile(opened.kind === 'plan' ? opened.file : null);
      setProgressFile(opened.kind === 'progress' ? opened.file : null);
    });

  const accept = (file: PlanFile, merge: PlanMerge) =>
    accepting.run(() =>
      run('open', async (setMessage) => {
        backToChoose();
        // The success text only follows a plan that was stored whole; the banner names any refusal.
        if (!(await onAccept(merge.before, merge.after, `accept “${file.title}”`))) {
          return setMessage(`“${file.title}” was not accepted. Nothing was changed.`);
        }
        setPlanFile(null);
        setMessage(`“${file.title}” is now your plan from ${formatDate(merge.from)} to ${formatDate(merge.to)}. Undo brings your previous plan back.`, merge);
      }),
    );

  const messageHolds = message !== null && message.tab === tab && (!message.merged || planHoldsMerge(plan, message.merged));
  return (
    <section ref={root} className="card share-panel">
      <div className="card-head">
        <div>
          <div className="chart-title">Share plans</div>
          <div className="chart-subtitle">
            Plans travel as .paceloom files: you send one, your athlete opens it in their Paceloom. No account or server involved.
          </div>
        </div>
        <button type="button" onClick={onClose}>
          Close
        </button>
      </div>
      <div className="seg-group" role="tablist">
        {tabs.map((t) => (
          <button key={t.id} type="button" role="tab" aria-selected={tab === t.id} className={tab === t.id ? 'seg active' : 'seg'} onClick={() => setTab(t.id)}>
            {t.label}
          </button>
        ))}
      </div>
      {tab === 'send' && <SendPlanTab form={form} today={today} onChange={setForm} onSave={() => void savePlan()} />}
      {tab === 'progress' && (
        <div className="form">
          <p>
            For your coach: per week the running km planned and done, number of runs, longest run and time per intensity (from your heart-rate zones); your
            30′ tests, races and goals, current fitness, and your plan ahead. Not included: activity names, routes, heart-rate recordings or daily health data.
          </p>
          <div className="form-grid">
            <label>
              Your name
              <input type="text" placeholder="Name" value={progressName} onChange={(e) => setProgressName(e.target.value)} />
            </label>
            <label>
              Weeks to include
              <select value={progressWeeks} onChange={(e) => setProgressWeeks(Number(e.target.value))}>
                {progressWeekChoices.map((n) => (
                  <option key={n} value={n}>
                    last {countOf(n, 'week')}
                  </option>
                ))}
              </select>
            </label>
          </div>
          <button type="button" className="primary" disabled={!progress} onClick={() => void saveProgress()}>
            Save the progress file…
          </button>
        </div>
      )}
      {tab === 'open' && (
        <div ref={openArea}>
          <p>A plan from your coach, or an athlete's progress.</p>
          {planFile && (
            <PlanPreview
              plan={plan}
              file={planFile}
              checksFor={checksFor}
              accepting={accepting.running}
              onAccept={(merge) => void accept(planFile, merge)}
              onCancel={() => {
                backToChoose();
                setPlanFile(null);
              }}
            />
          )}
          {progressFile && (
            <ProgressPreview
              file={progressFile}
              onClose={() => {
                backToChoose();
                setProgressFile(null);
              }}
            />
          )}
          {!planFile && !progressFile && (
            <button ref={chooseButton} type="button" className="primary" onClick={() => void openFile()}>
              Choose a .paceloom file…
            </button>
          )}
        </div>
      )}
      {messageHolds && <p className="share-message">{message.text}</p>}
    </section>
  );
}
